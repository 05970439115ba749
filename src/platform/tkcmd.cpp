#include "platform/tkcmd.h"

#include <cstring>

#include "platform/tkcrt.h"
#include "platform/tkheap.h"

namespace tavro {

namespace {

// One key of an entry: 1 byte (a character) or 2 (0x00, scan code).
struct KeyUnit {
  uint8_t first = 0, second = 0;
  uint8_t size = 0;
  bool isChar() const { return size == 1; }
  friend bool operator==(const KeyUnit&, const KeyUnit&) = default;
};

KeyUnit unitAt(const uint8_t* p, int available) {
  KeyUnit u;
  if (available <= 0) return u;
  if (p[0] != 0) {
    u.first = p[0];
    u.size = 1;
  } else if (available >= 2) {
    u.second = p[1];
    u.size = 2;
  }
  return u;
}

KeyUnit unitOf(uint16_t key) {
  KeyUnit u;
  if ((key & 0xFF) != 0) {
    u.first = static_cast<uint8_t>(key & 0xFF);
    u.size = 1;
  } else {
    u.second = static_cast<uint8_t>(key >> 8);
    u.size = 2;
  }
  return u;
}

// A letter stands for its Ctrl form when it is the second key of a sequence.
uint8_t ctrlForm(uint8_t c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return static_cast<uint8_t>(c & 0x1F);
  return c;
}

// Splits an entry's key bytes into one or two units; false if malformed.
bool splitKeys(const uint8_t* keys, int n, KeyUnit& a, KeyUnit& b, int& units) {
  a = unitAt(keys, n);
  if (a.size == 0) return false;
  units = 1;
  if (a.size == n) return true;
  b = unitAt(keys + a.size, n - a.size);
  if (b.size == 0 || a.size + b.size != n) return false;
  units = 2;
  return true;
}

}  // namespace

COMMANDPROCESSOR::~COMMANDPROCESSOR() { DONE(); }

bool COMMANDPROCESSOR::INIT(const uint8_t* keySet, uint16_t capacity) {
  DONE();
  if (capacity == 0) {
    INITSTATUS = EPNONFATAL + ECBADPARAM;
    return false;
  }
  void* p = nullptr;
  if (!GETMEMCHECK(p, capacity)) {
    INITSTATUS = ECOUTOFMEMORY;
    return false;
  }
  table_ = static_cast<uint8_t*>(p);
  capacity_ = capacity;
  std::memset(table_, 0, capacity_);
  used_ = 1;
  if (keySet == nullptr) return true;
  for (std::size_t i = 0; keySet[i] != 0;) {
    const int n = keySet[i];
    KeyUnit a, b;
    int units = 0;
    if (n > 4 || !splitKeys(keySet + i + 1, n, a, b, units)) {
      DONE();
      INITSTATUS = EPNONFATAL + ECBADPARAM;
      return false;
    }
    const int entry = n + 2;
    if (used_ + entry > capacity_) {
      DONE();
      INITSTATUS = EPNONFATAL + ECTABLEFULL;
      return false;
    }
    std::memcpy(table_ + used_ - 1, keySet + i, entry);
    used_ = static_cast<uint16_t>(used_ + entry);
    table_[used_ - 1] = 0;
    i += entry;
  }
  return true;
}

void COMMANDPROCESSOR::DONE() {
  if (table_ != nullptr) FREEMEMCHECK(table_, capacity_);
  table_ = nullptr;
  capacity_ = used_ = 0;
  lastError_ = 0;
}

COMMANDPROCESSOR::KeyBytes COMMANDPROCESSOR::encode(uint8_t keyCount, uint16_t key1, uint16_t key2) {
  KeyBytes k{};
  auto put = [&k](uint16_t key) {
    KeyUnit u = unitOf(key);
    if (u.isChar()) {
      k.bytes[k.count++] = u.first;
    } else {
      k.bytes[k.count++] = 0;
      k.bytes[k.count++] = u.second;
    }
  };
  put(key1);
  if (keyCount == 2) put(key2);
  return k;
}

int COMMANDPROCESSOR::findEntry(const KeyBytes& keys) const {
  if (table_ == nullptr) return -1;
  for (int i = 0; table_[i] != 0; i += table_[i] + 2) {
    if (table_[i] == keys.count && std::memcmp(table_ + i + 1, keys.bytes, keys.count) == 0) return i;
  }
  return -1;
}

bool COMMANDPROCESSOR::startsSequence(const KeyBytes& first) const {
  if (table_ == nullptr) return false;
  const KeyUnit want = unitAt(first.bytes, first.count);
  for (int i = 0; table_[i] != 0; i += table_[i] + 2) {
    KeyUnit a, b;
    int units = 0;
    if (splitKeys(table_ + i + 1, table_[i], a, b, units) && units == 2 && a == want) return true;
  }
  return false;
}

uint16_t COMMANDPROCESSOR::matchSecond(const KeyBytes& first, uint16_t key2) const {
  if (table_ == nullptr) return CCNONE;
  const KeyUnit want = unitAt(first.bytes, first.count);
  const KeyUnit second = unitOf(key2);
  // An exact second key wins over one that matches only by case or Ctrl form.
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; table_[i] != 0; i += table_[i] + 2) {
      KeyUnit a, b;
      int units = 0;
      if (!splitKeys(table_ + i + 1, table_[i], a, b, units) || units != 2 || !(a == want)) continue;
      bool match = pass == 0 ? b == second
                             : (b.isChar() && second.isChar() && ctrlForm(b.first) == ctrlForm(second.first));
      if (match) return table_[i + table_[i] + 1];
    }
  }
  return CCNONE;
}

void COMMANDPROCESSOR::ADDCOMMAND(uint16_t cmd, uint8_t keyCount, uint16_t key1, uint16_t key2) {
  lastError_ = 0;
  if (cmd > 255 || keyCount < 1 || keyCount > 2) {
    lastError_ = EPNONFATAL + ECBADPARAM;
    return;
  }
  KeyBytes keys = encode(keyCount, key1, key2);
  int at = findEntry(keys);
  if (at >= 0) {
    table_[at + keys.count + 1] = static_cast<uint8_t>(cmd);
    return;
  }
  const int entry = keys.count + 2;
  if (table_ == nullptr || used_ + entry > capacity_) {
    lastError_ = EPNONFATAL + ECTABLEFULL;
    return;
  }
  uint8_t* p = table_ + used_ - 1;
  p[0] = keys.count;
  std::memcpy(p + 1, keys.bytes, keys.count);
  p[keys.count + 1] = static_cast<uint8_t>(cmd);
  used_ = static_cast<uint16_t>(used_ + entry);
  table_[used_ - 1] = 0;
}

uint16_t COMMANDPROCESSOR::COMMANDFOR(uint8_t keyCount, uint16_t key1, uint16_t key2) const {
  if (keyCount == 2) return matchSecond(encode(1, key1, 0), key2);
  int at = findEntry(encode(1, key1, 0));
  return at >= 0 ? table_[at + table_[at] + 1] : CCNONE;
}

uint16_t COMMANDPROCESSOR::GETLASTERROR() {
  uint16_t e = lastError_;
  lastError_ = 0;
  return e;
}

bool COMMANDPROCESSOR::MOUSEENABLED() const { return CPOPTIONSAREON(CPENABLEMOUSE) && MOUSEINSTALLED(); }

uint16_t COMMANDPROCESSOR::GETCOMMAND(uint16_t& lastKey) {
  auto read = [this]() { return MOUSEENABLED() ? READKEYORBUTTON() : READKEYWORD(); };
  const uint16_t key1 = read();
  lastKey = key1;
  const KeyBytes first = encode(1, key1, 0);
  if (int at = findEntry(first); at >= 0) return table_[at + table_[at] + 1];
  if (startsSequence(first)) {
    const uint16_t key2 = read();
    lastKey = key2;
    return matchSecond(first, key2);
  }
  return (key1 & 0xFF) != 0 ? CCCHAR : CCNONE;
}

}  // namespace tavro
