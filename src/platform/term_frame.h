#pragma once
// Builds the bytes that bring a terminal from what it shows (a shadow of
// the virtual screen as last sent) to a new frame: only cells that differ,
// colours only where they change, a band of rows moved by one line with a
// scroll region instead of being redrawn. Pure: the sequences come from
// the caller, who reads them from the terminal's description.

#include <array>
#include <functional>
#include <string>

#include "platform/screen.h"
#include "platform/term_colors.h"

namespace tavro {

struct FrameCaps {
  ColorDepth depth = ColorDepth::Mono;
  bool canBlink = false;
  std::string clear;  // home and erase the whole terminal
  std::string reset;  // every rendition and colour back to normal
  std::string bold, blink, reverse, underline;
  // Terminal rows and columns from 0.
  std::function<std::string(int row, int col)> cursorAddress;
  std::function<std::string(int color)> foreground, background;
  // Empty when the terminal has no scroll region, or no index and reverse
  // index to move the rows inside it.
  std::function<std::string(int top, int bottom)> scrollRegion;
  std::string scrollForward;  // the region's rows move up one
  std::string scrollReverse;  // the region's rows move down one
};

class FrameWriter {
 public:
  explicit FrameWriter(FrameCaps caps);

  // The terminal's size and where the screen's top-left cell sits on it.
  // The next frame repaints everything.
  void setGeometry(int termCols, int termRows, int colOffset, int rowOffset);
  // What the terminal shows is no longer known: the next frame clears it
  // and repaints everything.
  void invalidate();

  // Appends to `out` what makes the terminal show `screen`, looking at the
  // rows' dirty spans (every cell when `all`), and leaves the cursor on
  // (col, row), counted from 1 on the screen.
  void render(const VirtualScreen& screen, bool all, int col, int row, std::string& out);

 private:
  using Row = std::array<Cell, kScreenCols>;
  void moveTo(int termRow, int termCol, std::string& out);
  void setAttr(uint8_t attr, std::string& out);
  void putCell(int r, int c, const Cell& cell, std::string& out);
  void bridgeTo(const VirtualScreen& screen, int r, int c, std::string& out);
  bool scrollBand(const VirtualScreen& screen, std::string& out);
  int sameCells(const VirtualScreen& screen, int screenRow, int shadowRow) const;
  const TermStyle& style(uint8_t attr);

  FrameCaps caps_;
  std::array<Row, kScreenRows> shadow_{};
  std::array<bool, kScreenRows> rowKnown_{};  // the shadow row is what the terminal shows
  bool cleared_ = false;                      // false: the next frame clears first
  int termCols_ = kScreenCols, termRows_ = kScreenRows;
  int colOffset_ = 0, rowOffset_ = 0;
  int attr_ = -1;               // the PC attribute the terminal draws with; -1 after a reset or unknown
  int curRow_ = -1, curCol_ = -1;  // the terminal's cursor; -1 unknown
  std::array<TermStyle, 256> styles_{};
  std::array<bool, 256> styleKnown_{};
};

}  // namespace tavro
