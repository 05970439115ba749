#pragma once
// The message window: one framed pop-up around up to 22 lines of text. It
// sizes itself to the text, sits centred, in the right half of the screen or
// at a given place, and sends the pointer glyph to its centre before it
// opens. Callers fill TM, call DISPLAYMESSAGE, wait, then MESSAGEDONE.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/tkwindow.h"

namespace tavro {

// The shared text lines, numbered 1 to 22; they keep their text between
// windows until the next CLEARMESSAGE.
class MessageLines {
 public:
  static constexpr int kCount = 22;
  std::string& operator[](int line) { return lines_[static_cast<std::size_t>(line - 1)]; }
  const std::string& operator[](int line) const {
    return lines_[static_cast<std::size_t>(line - 1)];
  }

 private:
  std::array<std::string, kCount> lines_;
};

extern MessageLines TM;

// At most one is open, from DISPLAYMESSAGE to MESSAGEDONE.
extern STACKWINDOW MESSAGEWINDOW;

// Places of the two arrow headers in the open window's frame; the hot-header
// indexes are set only when a mouse is installed.
extern uint8_t BACKHEADERINDEX;
extern uint8_t FORWARDHEADERINDEX;
extern uint8_t BACKHOTHEADERINDEX;
extern uint8_t FORWARDHOTHEADERINDEX;

// Hot codes of the arrow headers when clicked.
inline constexpr uint8_t kBackArrowHotCode = 12;
inline constexpr uint8_t kForwardArrowHotCode = 13;

void CLEARMESSAGE();

// x = 0 places the window itself: right half for y = 1, centred otherwise.
// Else (x, y) is the text area's top-left cell, lifted a row when y > 2.
// An empty title gives a window without one.
void DISPLAYMESSAGE(uint16_t x, uint16_t y, std::string_view title);

void MESSAGEDONE();

// CLEARMESSAGE, then lines[0] into TM[1] and so on.
void setMessage(std::span<const std::string_view> lines);

// The geometry DISPLAYMESSAGE derives from TM and its arguments.
struct MessagePlacement {
  int height;  // H: the last non-empty line (1 when none)
  int width;   // W: the longest line, trailing blanks counted
  int x;       // text area's top-left cell, after the lift
  int y;
};
MessagePlacement placeMessage(uint16_t x, uint16_t y);

}  // namespace tavro
