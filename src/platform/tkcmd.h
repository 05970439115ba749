#pragma once
// Command numbers and the command processor that maps keys and two-key
// sequences to them.
//
// Key table format (a key set): packed entries, ended by a 0 byte:
//   [n] [n key bytes] [command]
// Each key is stored as its character when the key word's low byte is not 0,
// otherwise as 0x00 followed by its scan code; a two-key sequence stores both
// keys, so n is 1 to 4. Commands are 0..255 in a table.
//   Up -> CCUP:        2, 0x00, 0x48, CCUP
//   Ctrl-Q S -> CCHOME: 2, 0x11, 0x13, CCHOME
//
// Reading a command: a key that starts a two-key sequence (and has no single
// mapping of its own) waits for the second key; the second key of a sequence
// matches in either letter case and as its Ctrl form (Ctrl-Q S, Ctrl-Q s and
// Ctrl-Q Ctrl-S are the same). An unmapped key with a character gives CCCHAR,
// any other unmapped key or sequence CCNONE; the key word read last is handed
// back either way.

#include <array>
#include <cstdint>
#include <initializer_list>

#include "platform/tkroot.h"

namespace tavro {

inline constexpr uint16_t CCNONE = 0;
inline constexpr uint16_t CCCHAR = 1;
inline constexpr uint16_t CCENTER = 2;
inline constexpr uint16_t CCSELECT = 3;
inline constexpr uint16_t CCQUIT = 4;
inline constexpr uint16_t CCERROR = 5;
inline constexpr uint16_t CCMOUSESEL = 6;
inline constexpr uint16_t CCRESTORE = 7;
inline constexpr uint16_t CCHOME = 8;
inline constexpr uint16_t CCEND = 9;
inline constexpr uint16_t CCLEFT = 10;
inline constexpr uint16_t CCRIGHT = 11;
inline constexpr uint16_t CCUP = 12;
inline constexpr uint16_t CCDOWN = 13;
inline constexpr uint16_t CCSCROLLUP = 14;
inline constexpr uint16_t CCSCROLLDN = 15;
inline constexpr uint16_t CCWORDLEFT = 16;
inline constexpr uint16_t CCWORDRIGHT = 17;
inline constexpr uint16_t CCPAGEUP = 18;
inline constexpr uint16_t CCPAGEDN = 19;
inline constexpr uint16_t CCSCREENTOP = 20;
inline constexpr uint16_t CCSCREENBOT = 21;
inline constexpr uint16_t CCTOPOFFILE = 22;
inline constexpr uint16_t CCENDOFFILE = 23;
inline constexpr uint16_t CCHELP = 31;
inline constexpr uint16_t CCNESTED = 46;
inline constexpr uint16_t CCPREVTOPIC = 55;
inline constexpr uint16_t CCINDEX = 56;
inline constexpr uint16_t CCNEXTXREF = 57;
inline constexpr uint16_t CCPREVXREF = 58;
inline constexpr uint16_t CCBLKBEGIN = 81;
inline constexpr uint16_t CCBLKEND = 82;
inline constexpr uint16_t CCBLKTOGGLE = 84;
inline constexpr uint16_t CCBLKCOPY = 87;
inline constexpr uint16_t CCUSER0 = 200;
inline constexpr uint16_t CCUSER1 = 201;
inline constexpr uint16_t CCUSER2 = 202;
inline constexpr uint16_t CCUSER3 = 203;

// A set of command numbers 0..255.
class CMDSET {
 public:
  constexpr CMDSET() = default;
  constexpr CMDSET(std::initializer_list<uint16_t> commands) {
    for (uint16_t c : commands) add(c);
  }
  constexpr void add(uint16_t c) {
    if (c < 256) bits_[c / 64] |= uint64_t{1} << (c % 64);
  }
  constexpr void remove(uint16_t c) {
    if (c < 256) bits_[c / 64] &= ~(uint64_t{1} << (c % 64));
  }
  constexpr bool contains(uint16_t c) const {
    return c < 256 && ((bits_[c / 64] >> (c % 64)) & 1) != 0;
  }
  constexpr bool empty() const { return (bits_[0] | bits_[1] | bits_[2] | bits_[3]) == 0; }
  friend constexpr bool operator==(const CMDSET&, const CMDSET&) = default;

 private:
  std::array<uint64_t, 4> bits_{};
};

// Command processor options.
inline constexpr uint16_t CPENABLEMOUSE = 0x0001;  // mouse buttons read as keys

class COMMANDPROCESSOR : public ROOT {
 public:
  COMMANDPROCESSOR() = default;
  ~COMMANDPROCESSOR() override;
  COMMANDPROCESSOR(const COMMANDPROCESSOR&) = delete;
  COMMANDPROCESSOR& operator=(const COMMANDPROCESSOR&) = delete;

  // A table of `capacity` bytes (the end marker included) filled from the key
  // set `keySet` (may be nullptr for an empty table). False, with INITSTATUS
  // set, when memory is short (8), the key set is malformed (18501) or does
  // not fit (EPNONFATAL + ECTABLEFULL). Replaces any table held before.
  bool INIT(const uint8_t* keySet, uint16_t capacity);
  void DONE() override;

  // Maps a key (keyCount 1) or a two-key sequence (keyCount 2) to cmd,
  // replacing its mapping or adding it when absent. GETLASTERROR then gives 0,
  // EPNONFATAL + ECTABLEFULL when the table has no room, or
  // EPNONFATAL + ECBADPARAM for cmd above 255 or a bad key count.
  void ADDCOMMAND(uint16_t cmd, uint8_t keyCount, uint16_t key1, uint16_t key2);
  // The command a key or sequence maps to, CCNONE when unmapped (no reading).
  uint16_t COMMANDFOR(uint8_t keyCount, uint16_t key1, uint16_t key2 = 0) const;
  uint16_t GETLASTERROR();

  void CPOPTIONSON(uint16_t options) { options_ |= options; }
  void CPOPTIONSOFF(uint16_t options) { options_ &= static_cast<uint16_t>(~options); }
  bool CPOPTIONSAREON(uint16_t options) const { return (options_ & options) == options; }
  // CPENABLEMOUSE is on and a mouse is installed.
  bool MOUSEENABLED() const;

  // Reads keys (READKEYORBUTTON when MOUSEENABLED, else READKEYWORD) until
  // they make a command or plainly cannot; lastKey gets the last key word.
  uint16_t GETCOMMAND(uint16_t& lastKey);

  uint16_t TABLEBYTESUSED() const { return used_; }  // end marker included
  uint16_t TABLECAPACITY() const { return capacity_; }
  bool INITIALIZED() const { return table_ != nullptr; }

 private:
  struct KeyBytes {
    uint8_t bytes[4];
    uint8_t count;
  };
  static KeyBytes encode(uint8_t keyCount, uint16_t key1, uint16_t key2);
  // Offset of the entry whose keys are exactly `keys`, or -1.
  int findEntry(const KeyBytes& keys) const;
  bool startsSequence(const KeyBytes& first) const;
  uint16_t matchSecond(const KeyBytes& first, uint16_t key2) const;

  uint8_t* table_ = nullptr;
  uint16_t capacity_ = 0;
  uint16_t used_ = 0;
  uint16_t options_ = 0;
  uint16_t lastError_ = 0;
};

}  // namespace tavro
