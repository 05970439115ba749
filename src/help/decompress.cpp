#include "help/decompress.h"

#include <algorithm>

namespace tavro {

namespace {

// Splits input bytes into codes, low half first; -1 once the input is used up.
class NibbleReader {
 public:
  NibbleReader(const uint8_t* src, const uint8_t* end) : in_(src), end_(end) {}

  int next() {
    if (highPending_) {
      highPending_ = false;
      ++in_;
      return saved_ >> 4;
    }
    if (in_ >= end_) return -1;
    saved_ = *in_;
    highPending_ = true;
    return saved_ & 0x0F;
  }
  // True while a code is left: the input has a byte, or a saved high half.
  bool more() const { return in_ < end_; }

 private:
  const uint8_t* in_;
  const uint8_t* end_;
  uint8_t saved_ = 0;
  bool highPending_ = false;
};

// The code of b in the table, or kEscapeCode when only a literal can hold it.
uint8_t tableCode(const XLATEARRAY& table, uint8_t b) {
  for (uint8_t i = 0; i < kEscapeCode; ++i) {
    if (table[i] == b) return i;
  }
  return kEscapeCode;
}

template <class Emit>
void forEachCode(std::span<const uint8_t> text, const XLATEARRAY& table, Emit emit) {
  for (uint8_t b : text) {
    uint8_t c = tableCode(table, b);
    if (c != kEscapeCode) {
      emit(c, true);
    } else {
      emit(kEscapeCode, false);
      emit(static_cast<uint8_t>(b & 0x0F), false);
      emit(static_cast<uint8_t>(b >> 4), true);
    }
  }
}

}  // namespace

std::size_t HWDECOMPRESS(uint16_t len, const uint8_t* src, uint8_t* dst,
                         const XLATEARRAY& table, std::size_t dstCapacity) {
  uint8_t local[16];
  std::copy(table.begin(), table.end(), local);
  NibbleReader reader(src, src + len);
  std::size_t out = 0;
  while (reader.more() && out < dstCapacity) {
    int c = reader.next();
    uint8_t b;
    if (c < kEscapeCode) {
      b = local[c];
    } else {
      int lo = reader.next();
      int hi = reader.next();
      if (lo < 0 || hi < 0) break;
      b = static_cast<uint8_t>(lo | (hi << 4));
    }
    dst[out++] = b;
  }
  return out;
}

std::size_t codeCount(std::span<const uint8_t> text, const XLATEARRAY& table) {
  std::size_t n = 0;
  forEachCode(text, table, [&](uint8_t, bool) { ++n; });
  return n;
}

std::size_t decodedLength(std::span<const uint8_t> text, const XLATEARRAY& table) {
  return text.size() + codeCount(text, table) % 2;
}

std::vector<uint8_t> compressTopic(std::span<const uint8_t> text, const XLATEARRAY& table) {
  std::vector<uint8_t> out;
  out.reserve((codeCount(text, table) + 1) / 2);
  bool low = true;
  auto put = [&](uint8_t code) {
    if (low) {
      out.push_back(code);
    } else {
      out.back() = static_cast<uint8_t>(out.back() | (code << 4));
    }
    low = !low;
  };
  forEachCode(text, table, [&](uint8_t code, bool) { put(code); });
  if (!low) put(0);
  return out;
}

std::size_t leastInPlaceBuffer(std::span<const uint8_t> text, const XLATEARRAY& table) {
  const std::size_t codes = codeCount(text, table);
  const std::size_t compLen = (codes + 1) / 2;
  // Output byte k lands once its last code (nibble position p) is taken; by
  // then p / 2 + 1 input bytes are fetched, and k must stay below
  // (B - compLen) + fetched.
  std::size_t need = std::max(compLen, decodedLength(text, table));
  std::size_t pos = 0;
  std::size_t k = 0;
  auto demand = [&](std::size_t lastCodePos) {
    std::size_t fetched = lastCodePos / 2 + 1;
    need = std::max(need, k + compLen + 1 - std::min(fetched, k + compLen + 1));
    ++k;
  };
  forEachCode(text, table, [&](uint8_t, bool endsByte) {
    if (endsByte) demand(pos);
    ++pos;
  });
  if (codes % 2 == 1) demand(pos);
  return need;
}

}  // namespace tavro
