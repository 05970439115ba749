#include "platform/term_frame.h"

#include <utility>

#include "platform/cp437.h"

namespace tavro {

namespace {

void putUtf8(uint32_t u, std::string& out) {
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

bool sameRenditions(const TermStyle& a, const TermStyle& b) {
  return a.bold == b.bold && a.blink == b.blink && a.reverse == b.reverse && a.underline == b.underline;
}

}  // namespace

FrameWriter::FrameWriter(FrameCaps caps) : caps_(std::move(caps)) {}

void FrameWriter::setGeometry(int termCols, int termRows, int colOffset, int rowOffset) {
  termCols_ = termCols;
  termRows_ = termRows;
  colOffset_ = colOffset;
  rowOffset_ = rowOffset;
  invalidate();
}

void FrameWriter::invalidate() {
  cleared_ = false;
  rowKnown_.fill(false);
  attr_ = -1;
  curRow_ = curCol_ = -1;
}

const TermStyle& FrameWriter::style(uint8_t attr) {
  if (!styleKnown_[attr]) {
    styles_[attr] = styleForAttr(attr, caps_.depth, caps_.canBlink);
    styleKnown_[attr] = true;
  }
  return styles_[attr];
}

void FrameWriter::moveTo(int termRow, int termCol, std::string& out) {
  if (termRow == curRow_ && termCol == curCol_) return;
  out += caps_.cursorAddress(termRow, termCol);
  curRow_ = termRow;
  curCol_ = termCol;
}

void FrameWriter::setAttr(uint8_t attr, std::string& out) {
  if (attr == attr_) return;
  const TermStyle& next = style(attr);
  if (attr_ >= 0) {
    const TermStyle& now = style(static_cast<uint8_t>(attr_));
    if (sameRenditions(now, next)) {
      if (next.fg != now.fg) out += caps_.foreground(next.fg);
      if (next.bg != now.bg) out += caps_.background(next.bg);
      attr_ = attr;
      return;
    }
  }
  out += caps_.reset;
  if (next.bold) out += caps_.bold;
  if (next.blink) out += caps_.blink;
  if (next.reverse) out += caps_.reverse;
  if (next.underline) out += caps_.underline;
  if (next.fg >= 0) out += caps_.foreground(next.fg);
  if (next.bg >= 0) out += caps_.background(next.bg);
  attr_ = attr;
}

void FrameWriter::putCell(int r, int c, const Cell& cell, std::string& out) {
  moveTo(rowOffset_ + r, colOffset_ + c, out);
  setAttr(cell.attr, out);
  if (style(cell.attr).hidden) {
    out += ' ';
  } else {
    putUtf8(cp437ToUnicode(cell.ch), out);
  }
  shadow_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = cell;
  // In the last column the cursor waits to wrap; where it is then differs
  // between terminals.
  curCol_ = colOffset_ + c + 1 < termCols_ ? curCol_ + 1 : -1;
}

// A short gap of unchanged cells in the pen's attribute costs less sent
// again than a cursor address over it.
void FrameWriter::bridgeTo(const VirtualScreen& screen, int r, int c, std::string& out) {
  constexpr int kMaxGap = 3;
  if (curRow_ != rowOffset_ + r || curCol_ < 0) return;
  int from = curCol_ - colOffset_;
  if (from >= c || c - from > kMaxGap) return;
  for (int k = from; k < c; ++k) {
    const Cell& cell = screen.at(k + 1, r + 1);
    if (cell.attr != attr_ || cell.ch >= 0x80) return;
  }
  for (int k = from; k < c; ++k) putCell(r, k, screen.at(k + 1, r + 1), out);
}

int FrameWriter::sameCells(const VirtualScreen& screen, int screenRow, int shadowRow) const {
  const Row& old = shadow_[static_cast<std::size_t>(shadowRow)];
  int same = 0;
  for (int c = 0; c < kScreenCols; ++c) same += screen.at(c + 1, screenRow + 1) == old[static_cast<std::size_t>(c)];
  return same;
}

// Finds the longest band of at least three changed rows that each match,
// nearly, the row below (or above) as shown, and moves the terminal's rows
// by one; the cells that still differ are then drawn as any others.
bool FrameWriter::scrollBand(const VirtualScreen& screen, std::string& out) {
  constexpr int kMinBand = 3;
  constexpr int kNearly = kScreenCols * 9 / 10;
  for (int dir : {1, -1}) {
    int bestTop = -1, bestLen = 0, start = -1;
    for (int r = 0; r < kScreenRows; ++r) {
      int from = r + dir;
      bool moved = from >= 0 && from < kScreenRows && rowKnown_[static_cast<std::size_t>(from)] &&
                   !screen.dirty(r + 1).empty();
      if (moved) {
        int shifted = sameCells(screen, r, from);
        moved = shifted >= kNearly && shifted > sameCells(screen, r, r);
      }
      if (!moved) {
        start = -1;
        continue;
      }
      if (start < 0) start = r;
      if (r - start + 1 > bestLen) {
        bestLen = r - start + 1;
        bestTop = start;
      }
    }
    if (bestLen < kMinBand) continue;
    // The region holds the band and the row its first (or last) row came from.
    int top = dir > 0 ? bestTop : bestTop - 1;
    int bottom = top + bestLen;
    // The line scrolled in takes the current background on some terminals;
    // outside the screen it must stay the terminal's own.
    if (termCols_ > kScreenCols && attr_ >= 0) {
      out += caps_.reset;
      attr_ = -1;
    }
    out += caps_.scrollRegion(rowOffset_ + top, rowOffset_ + bottom);
    if (dir > 0) {
      out += caps_.cursorAddress(rowOffset_ + bottom, 0);
      out += caps_.scrollForward;
      for (int r = top; r < bottom; ++r) {
        shadow_[static_cast<std::size_t>(r)] = shadow_[static_cast<std::size_t>(r + 1)];
        rowKnown_[static_cast<std::size_t>(r)] = rowKnown_[static_cast<std::size_t>(r + 1)];
      }
      rowKnown_[static_cast<std::size_t>(bottom)] = false;
    } else {
      out += caps_.cursorAddress(rowOffset_ + top, 0);
      out += caps_.scrollReverse;
      for (int r = bottom; r > top; --r) {
        shadow_[static_cast<std::size_t>(r)] = shadow_[static_cast<std::size_t>(r - 1)];
        rowKnown_[static_cast<std::size_t>(r)] = rowKnown_[static_cast<std::size_t>(r - 1)];
      }
      rowKnown_[static_cast<std::size_t>(top)] = false;
    }
    out += caps_.scrollRegion(0, termRows_ - 1);
    // Setting the region homes the cursor on some terminals, not on others.
    curRow_ = curCol_ = -1;
    return true;
  }
  return false;
}

void FrameWriter::render(const VirtualScreen& screen, bool all, int col, int row, std::string& out) {
  if (!cleared_) {
    out += caps_.reset;
    out += caps_.clear;
    attr_ = -1;
    curRow_ = curCol_ = -1;
    cleared_ = true;
    all = true;
  }
  bool canScroll = caps_.scrollRegion && !caps_.scrollForward.empty() && !caps_.scrollReverse.empty();
  bool moved = !all && canScroll && colOffset_ == 0 && scrollBand(screen, out);
  for (int r = 0; r < kScreenRows; ++r) {
    bool known = rowKnown_[static_cast<std::size_t>(r)];
    VirtualScreen::Span span = all || !known ? VirtualScreen::Span{1, kScreenCols} : screen.dirty(r + 1);
    // A moved band's rows may differ outside their dirty spans.
    if (moved && known && !span.empty()) span = VirtualScreen::Span{1, kScreenCols};
    if (span.empty()) continue;
    const Row& shown = shadow_[static_cast<std::size_t>(r)];
    for (int c = span.lo - 1; c < span.hi; ++c) {
      const Cell& cell = screen.at(c + 1, r + 1);
      if (known && !all && shown[static_cast<std::size_t>(c)] == cell) continue;
      bridgeTo(screen, r, c, out);
      putCell(r, c, cell, out);
    }
    rowKnown_[static_cast<std::size_t>(r)] = true;
  }
  int c = col < 1 ? 1 : col > kScreenCols ? kScreenCols : col;
  int r = row < 1 ? 1 : row > kScreenRows ? kScreenRows : row;
  moveTo(rowOffset_ + r - 1, colOffset_ + c - 1, out);
}

}  // namespace tavro
