#include "platform/screen.h"

#include <algorithm>

namespace tavro {

namespace {

bool inside(int col, int row) {
  return col >= 1 && col <= kScreenCols && row >= 1 && row <= kScreenRows;
}

const Cell kBlank{};

// Visits `count` linear cells from (col, row), stopping at the screen's end.
template <class F>
void forCells(int count, int row, int col, F&& f) {
  if (row < 1 || col < 1 || col > kScreenCols) return;
  int linear = (row - 1) * kScreenCols + (col - 1);
  for (int i = 0; i < count && linear < kScreenCols * kScreenRows; ++i, ++linear) {
    f(i, linear % kScreenCols + 1, linear / kScreenCols + 1);
  }
}

}  // namespace

const Cell& VirtualScreen::at(int col, int row) const {
  if (!inside(col, row)) return kBlank;
  return cells_[(row - 1) * kScreenCols + (col - 1)];
}

void VirtualScreen::put(int col, int row, Cell cell) {
  if (!inside(col, row)) return;
  Cell& target = cells_[(row - 1) * kScreenCols + (col - 1)];
  if (target == cell) return;
  target = cell;
  markDirty(row, col, col);
}

void VirtualScreen::markDirty(int row, int lo, int hi) {
  Span& span = dirty_[row - 1];
  if (lo < span.lo) span.lo = lo;
  if (hi > span.hi) span.hi = hi;
}

// Both write only between the first and the last cell that differs, so the
// dirty span is the one cell-by-cell puts would leave.
void VirtualScreen::copySpan(int from, int to, int col1, int col2) {
  if (from < 1 || from > kScreenRows || to < 1 || to > kScreenRows || from == to) return;
  col1 = std::max(col1, 1);
  col2 = std::min(col2, kScreenCols);
  const Cell* src = &cells_[(from - 1) * kScreenCols];
  Cell* dst = &cells_[(to - 1) * kScreenCols];
  int lo = col1 - 1;
  int hi = col2 - 1;
  while (lo <= hi && dst[lo] == src[lo]) ++lo;
  if (lo > hi) return;
  while (dst[hi] == src[hi]) --hi;
  std::copy(src + lo, src + hi + 1, dst + lo);
  markDirty(to, lo + 1, hi + 1);
}

void VirtualScreen::fillSpan(int row, int col1, int col2, Cell cell) {
  if (row < 1 || row > kScreenRows) return;
  col1 = std::max(col1, 1);
  col2 = std::min(col2, kScreenCols);
  Cell* dst = &cells_[(row - 1) * kScreenCols];
  int lo = col1 - 1;
  int hi = col2 - 1;
  while (lo <= hi && dst[lo] == cell) ++lo;
  if (lo > hi) return;
  while (dst[hi] == cell) --hi;
  std::fill(dst + lo, dst + hi + 1, cell);
  markDirty(row, lo + 1, hi + 1);
}

void VirtualScreen::clearDirty() { dirty_.fill(Span{}); }

void VirtualScreen::markAllDirty() { dirty_.fill(Span{1, kScreenCols}); }

std::string VirtualScreen::rowText(int row, int col1, int col2) const {
  std::string out;
  for (int c = col1; c <= col2; ++c) out.push_back(static_cast<char>(at(c, row).ch));
  return out;
}

std::string VirtualScreen::rowAttrs(int row, int col1, int col2) const {
  std::string out;
  for (int c = col1; c <= col2; ++c) out.push_back(static_cast<char>(at(c, row).attr));
  return out;
}

VirtualScreen& screen() {
  static VirtualScreen instance;
  return instance;
}

void FASTWRITE(std::string_view s, int row, int col, uint8_t attr) {
  forCells(static_cast<int>(s.size()), row, col, [&](int i, int c, int r) {
    screen().put(c, r, Cell{static_cast<uint8_t>(s[i]), attr});
  });
}

void FASTWRITEATTR(std::string_view s, int row, int col, std::string_view attrs) {
  int n = static_cast<int>(std::min(s.size(), attrs.size()));
  forCells(n, row, col, [&](int i, int c, int r) {
    screen().put(c, r, Cell{static_cast<uint8_t>(s[i]), static_cast<uint8_t>(attrs[i])});
  });
}

void FASTTEXT(std::string_view s, int row, int col) {
  forCells(static_cast<int>(s.size()), row, col, [&](int i, int c, int r) {
    screen().put(c, r, Cell{static_cast<uint8_t>(s[i]), screen().at(c, r).attr});
  });
}

void FASTFILL(int count, uint8_t ch, int row, int col, uint8_t attr) {
  forCells(count, row, col, [&](int, int c, int r) { screen().put(c, r, Cell{ch, attr}); });
}

void FASTREAD(int count, int row, int col, std::string& s) {
  s.clear();
  forCells(count, row, col,
           [&](int, int c, int r) { s.push_back(static_cast<char>(screen().at(c, r).ch)); });
}

void READATTRIBUTE(int count, int row, int col, std::string& attrs) {
  attrs.clear();
  forCells(count, row, col,
           [&](int, int c, int r) { attrs.push_back(static_cast<char>(screen().at(c, r).attr)); });
}

}  // namespace tavro
