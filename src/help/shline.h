#pragma once
// Line positions in a loaded topic text and the scans that move between them.
//
// A topic is a byte string that ends with a zero byte; bytes 1, 2, 3 and 5
// toggle highlights, 4 is followed by a two-byte topic number that is data,
// 12 and 13 end a line. A line position carries the offset of the line's
// first byte together with the highlights open there, so that every other
// place can be found by scanning from it without a table of lines.

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>

namespace tavro {

inline constexpr uint8_t FLEXSTACKSIZE = 4;
using FLEXSTACK = std::array<uint8_t, FLEXSTACKSIZE + 1>;

// TEXTOFS of a position that is not a line (before the first, after the last).
inline constexpr uint16_t kNoLine = 0xFFFF;

struct SHLINEREC {
  uint16_t TEXTOFS = 0;
  uint8_t FLEXSP = 0;
  FLEXSTACK FLEXSTK{};

  bool isLine() const { return TEXTOFS != kNoLine; }
  // The innermost open highlight marker, 0 for plain text.
  uint8_t innermost() const { return FLEXSTK[FLEXSP]; }
  // Equal offsets and equal open markers (entries above FLEXSP are ignored).
  bool samePlace(const SHLINEREC& other) const;
};
std::ostream& operator<<(std::ostream& os, const SHLINEREC& line);

enum class ToggleEffect : uint8_t { Closed, Opened, Ignored };

// A marker equal to the innermost open one closes it; any other opens a
// further level while fewer than four are open, and is dropped otherwise.
ToggleEffect FLEXTOGGLE(SHLINEREC& line, uint8_t marker);

// The topic text as the scans see it: `data` holds at least `size` readable
// bytes. Bytes at or past `size` read as the end mark, so no scan can leave
// the buffer whatever the text holds.
struct TopicText {
  const uint8_t* data = nullptr;
  uint16_t size = 0;
  uint8_t at(uint32_t ofs) const { return ofs < size ? data[ofs] : 0; }
};

bool isToggle(uint8_t b);     // 1, 2, 3 or 5
bool isLineBreak(uint8_t b);  // 12 or 13

void shInitFirst(SHLINEREC& line);
// `next` may be the same record as `line`; `line` must be a line.
void shNextLine(const TopicText& text, const SHLINEREC& line, SHLINEREC& next);
void shPrevLine(const TopicText& text, const SHLINEREC& line, SHLINEREC& prev);
// Characters of the line, trailing blanks directly before its end not counted.
uint16_t shLineLen(const TopicText& text, const SHLINEREC& line);

// Attributes by highlight state: index 0 plain, 1..3 highlights A..C, 5
// cross-reference (index 4 is unused).
using HighlightAttrs = std::array<uint8_t, 6>;

struct LineCells {
  std::string chars;
  std::string attrs;
};

// Lays out one line for drawing: `width` cells starting at line column
// `firstCol`, blanks after the line's end in the plain attribute. Advances
// `line` to the next line with the highlight state in force there.
void shLayoutLine(const TopicText& text, SHLINEREC& line, int firstCol, int width,
                  const HighlightAttrs& attrs, uint8_t backChar, LineCells& out);

}  // namespace tavro
