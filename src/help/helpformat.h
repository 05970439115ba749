#pragma once
// The help file's records and constants, shared by the reader and the
// compiler. Every multi-byte number in the file is little-endian; records are
// converted field by field, never by copying a struct over file bytes.

#include <array>
#include <cstddef>
#include <cstdint>

#include "help/helpmarks.h"
#include "platform/tkroot.h"

namespace tavro {

// ---- Sections ----------------------------------------------------------

enum HELPFILESECTION : uint8_t {
  HWHEADER = 0,
  HWNAMEINDEX = 1,
  HWNAMES = 2,
  HWTOPICINDEX = 3,
  HWFILEINDEX = 4,
};

using XLATEARRAY = std::array<uint8_t, 16>;
using HelpId = std::array<uint8_t, 4>;

inline constexpr HelpId HELPID = {0x4F, 0x50, 0x48, 0x31};
inline constexpr uint16_t NOTOPICNAME = 0xFFFF;
inline constexpr int32_t NOHELPAVAILABLE = -1;

inline constexpr std::size_t kHelpHeaderSize = 34;
inline constexpr std::size_t kNameRecSize = 2;
inline constexpr std::size_t kIndexRecSize = 6;

// The largest file the reader holds: these keep every section size inside
// 16 bits and every text offset below the line sentinels 0xFFFE/0xFFFF.
inline constexpr uint16_t kMaxHighestTopic = 10920;
inline constexpr uint16_t kMaxBiggestTopic = 65520;
inline constexpr uint16_t kMaxPickTopics = 32760;
inline constexpr uint16_t kMaxSizeOfNames = 65520;
inline constexpr std::size_t kMaxNameLength = 127;

// ---- Records -----------------------------------------------------------

struct HELPHEADER {
  HelpId ID{};
  uint16_t HIGHESTTOPIC = 0;
  uint16_t BIGGESTTOPIC = 0;
  uint16_t PICKTOPICS = 0;
  uint16_t SIZEOFNAMES = 0;
  uint8_t LONGESTNAME = 0;
  uint8_t LONGESTPICK = 0;
  uint8_t WINDOWWIDTH = 0;
  uint8_t SCROLLING = 0;
  int16_t MAXLINELEN = 0;
  XLATEARRAY XLATETABLE{};

  bool operator==(const HELPHEADER&) const = default;
};

struct HELPNAMEREC {
  uint16_t HNOFS = NOTOPICNAME;
};

struct HELPINDEXREC {
  int32_t START = NOHELPAVAILABLE;
  uint16_t COMPLEN = 0;

  bool operator==(const HELPINDEXREC&) const = default;
};

HELPHEADER decodeHeader(const uint8_t* bytes);             // reads 34 bytes
void encodeHeader(const HELPHEADER& h, uint8_t* bytes);    // writes 34 bytes
HELPINDEXREC decodeIndexRec(const uint8_t* bytes);         // reads 6 bytes
void encodeIndexRec(const HELPINDEXREC& r, uint8_t* bytes);  // writes 6 bytes

inline uint16_t getLE16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t getLE32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline void putLE16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void putLE32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// ---- Name records ------------------------------------------------------
// A record is one control byte followed by the name's bytes, every byte
// stored complemented. The control byte holds NOT (length + 0x80 when the
// name is only shown), so bit 7 of the stored byte set means searchable.

inline constexpr std::size_t nameRecordLength(uint8_t storedControl) {
  return static_cast<uint8_t>(~storedControl) & 0x7F;
}
inline constexpr bool nameRecordSearchable(uint8_t storedControl) {
  return (storedControl & 0x80) != 0;
}
inline constexpr uint8_t nameRecordControl(std::size_t length, bool searchable) {
  return static_cast<uint8_t>(~((length & 0x7F) | (searchable ? 0x00 : 0x80)));
}

// ---- File offsets --------------------------------------------------------
// Section sizes are 16-bit quantities (products truncated), offsets are
// accumulated in 32 bits.
void helpSectionPlace(const HELPHEADER& h, HELPFILESECTION section, uint32_t& ofs,
                      uint16_t& size);

// ---- Topic text markup -------------------------------------------------
// SECTENDMARK .. LINEBRKMARK and XREFFORINDEX come from help/helpmarks.h,
// which the line layout shares.

// ---- Status codes ------------------------------------------------------
// ECOUTOFMEMORY, ECHELPINVALID, ECNOHELPFORTOPIC, EPNONFATAL and EPWARNING
// are the toolkit's (platform/tkroot.h, included through platform/tkdos.h).

// ---- Help window flags that concern the file ---------------------------

inline constexpr uint16_t HWSTATICNAMEBUFFER = 0x0001;
inline constexpr uint16_t HWHELPFILEOPEN = 0x2000;
inline constexpr uint16_t HWHELPINMEM = 0x4000;

}  // namespace tavro
