#pragma once
// What a code page 437 byte becomes on a terminal: its Unicode glyph as
// UTF-8, or, where the terminal has no UTF-8, one of the line-drawing
// characters most terminals can show, or an ASCII stand-in. Also the text
// left behind when the program ends. Pure.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/screen.h"

namespace tavro {

// The terminal's alternate-character-set glyphs that code page 437 bytes
// can stand for. Double lines share the single-line glyph.
enum class LineGlyph : uint8_t {
  None,
  Horizontal, Vertical,
  UpperLeft, UpperRight, LowerLeft, LowerRight,
  TeeRight,  // ├ : the tee's arm points right
  TeeLeft,   // ┤
  TeeDown,   // ┬
  TeeUp,     // ┴
  Cross,
  Shade, Block,
  Degree, PlusMinus, Bullet, LessEqual, GreaterEqual, Pi, Sterling, Diamond,
  ArrowUp, ArrowDown, ArrowLeft, ArrowRight,
};
std::ostream& operator<<(std::ostream& os, LineGlyph g);

LineGlyph cp437LineGlyph(uint8_t b);

// The glyph text of a run of bytes, UTF-8 or ASCII stand-ins.
std::string cp437Text(const std::string& bytes, bool utf8);

// The screen's rows as plain text lines, from the first row that shows
// anything to the last, each without its trailing blanks.
std::vector<std::string> screenTextLines(const VirtualScreen& screen, bool utf8);

// The one line shown in place of the screen while the terminal is smaller
// than the screen; `cols` x `rows` is its present size.
std::string enlargeRequest(int cols, int rows);

}  // namespace tavro
