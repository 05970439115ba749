#pragma once
// Draws the virtual screen on the terminal: only the cells that changed,
// centred in a larger terminal, with the cursor placed and shown or hidden,
// one write a frame. On a UTF-8 terminal with the sequences it needs the
// frame is built here (term_frame.h); otherwise the screen library draws
// it, with its stand-ins for line drawing. A terminal too small for the
// screen shows a one-line request instead.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/backend.h"
#include "platform/screen.h"
#include "platform/term_colors.h"
#include "platform/term_frame.h"

namespace tavro {

class TerminalDisplay {
 public:
  struct Setup {
    bool utf8 = true;
    ColorDepth depth = ColorDepth::Mono;
    bool canBlink = false;
    int colorPairs = 0;  // the terminal's number of colour pairs
  };
  // The screen library has been started on the terminal.
  explicit TerminalDisplay(const Setup& setup);

  // Takes the terminal's new size; the next draw repaints everything.
  void resize(int cols, int rows);
  // The terminal was disturbed (a stop and continue): repaint everything.
  void invalidate();
  bool fits() const { return cols_ >= kScreenCols && rows_ >= kScreenRows; }
  int colOffset() const { return colOffset_; }
  int rowOffset() const { return rowOffset_; }

  // Draws the cells the screen marks as changed (every cell after a resize
  // or when `all`), the cursor, and flushes. Only when fits().
  void draw(const VirtualScreen& screen, const CursorState& cursor, bool all = false);
  // Shows only the request to enlarge the terminal.
  void drawRequest();
  // Before the screen library takes the terminal back: normal renditions,
  // which it may not know were changed behind it.
  void release();

 private:
  struct Look {
    bool known = false;
    unsigned attrs = 0;  // the library's attribute bits
    short pair = 0;
    bool hidden = false;
  };
  const Look& lookFor(uint8_t attr);
  void setCursorVisibility(int visibility);

  Setup setup_;
  ColorPairs pairs_;
  std::array<Look, 256> looks_{};
  int cols_ = 0;
  int rows_ = 0;
  int colOffset_ = 0;
  int rowOffset_ = 0;
  bool repaint_ = true;
  int cursorVisibility_ = -1;  // as last set; -1 unknown
  std::optional<FrameWriter> writer_;  // set when frames are written here
  std::string resetBytes_;
  std::string frame_;
};

}  // namespace tavro
