#pragma once
// The one virtual text screen: 80x25 cells of (code page 437 character, PC
// attribute). All drawing goes here; a backend presents it.
//
// Attribute byte: bits 0-3 foreground, bits 4-6 background, bit 7 blink.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavro {

inline constexpr int kScreenCols = 80;
inline constexpr int kScreenRows = 25;

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

class VirtualScreen {
 public:
  // Rows and columns are 1-based. Out-of-range places read as a blank cell and
  // ignore writes.
  const Cell& at(int col, int row) const;
  void put(int col, int row, Cell cell);
  // Columns [col1, col2] of row `to` become those of row `from`, or all
  // `cell`; the dirty spans grow exactly as by a put of every cell. Columns
  // off the screen are left out; a row off it leaves the screen alone.
  void copySpan(int from, int to, int col1, int col2);
  void fillSpan(int row, int col1, int col2, Cell cell);

  // The span of columns [lo, hi] changed in a row since the last clearDirty;
  // lo > hi when nothing changed.
  struct Span {
    int lo = kScreenCols + 1;
    int hi = 0;
    bool empty() const { return lo > hi; }
  };
  const Span& dirty(int row) const { return dirty_[row - 1]; }
  void clearDirty();
  void markAllDirty();

  // The characters of a row's columns [col1, col2], as stored (code page 437).
  std::string rowText(int row, int col1 = 1, int col2 = kScreenCols) const;
  std::string rowAttrs(int row, int col1 = 1, int col2 = kScreenCols) const;

 private:
  // Marks the columns [lo, hi] of a row changed.
  void markDirty(int row, int lo, int hi);

  std::array<Cell, kScreenCols * kScreenRows> cells_{};
  std::array<Span, kScreenRows> dirty_{};
};

// The program's screen.
VirtualScreen& screen();

// Direct cell access at absolute places (column, row 1-based); the cursor does
// not move. A write that runs past column 80 goes on at column 1 of the next
// row, as video memory does, and stops at the end of the screen.
void FASTWRITE(std::string_view s, int row, int col, uint8_t attr);
void FASTWRITEATTR(std::string_view s, int row, int col, std::string_view attrs);
void FASTTEXT(std::string_view s, int row, int col);  // keeps the attributes
void FASTFILL(int count, uint8_t ch, int row, int col, uint8_t attr);
void FASTREAD(int count, int row, int col, std::string& s);
void READATTRIBUTE(int count, int row, int col, std::string& attrs);

}  // namespace tavro
