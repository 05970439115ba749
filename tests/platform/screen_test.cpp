// The virtual screen's span copies and fills: the same cells and the same
// dirty spans as writing every cell with put.

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/screen.h"

namespace tavro {
namespace {

// Rows 1-3 differ from each other only in columns 5, 40 and 80; row 4
// matches row 1 everywhere; row 5 is all 'x' on 0x1E.
VirtualScreen patterned() {
  VirtualScreen s;
  for (int col = 1; col <= kScreenCols; ++col) {
    const Cell base{static_cast<uint8_t>('a' + col % 26), 0x07};
    s.put(col, 1, base);
    s.put(col, 4, base);
    s.put(col, 5, Cell{'x', 0x1E});
    Cell other = base;
    if (col == 5 || col == 40 || col == 80) other.attr = 0x70;
    s.put(col, 2, other);
    if (col == 40) other.ch = '#';
    s.put(col, 3, other);
  }
  s.clearDirty();
  return s;
}

void expectSame(const VirtualScreen& got, const VirtualScreen& want, const std::string& what) {
  for (int row = 1; row <= kScreenRows; ++row) {
    EXPECT_EQ(got.rowText(row), want.rowText(row)) << what << " row " << row;
    EXPECT_EQ(got.rowAttrs(row), want.rowAttrs(row)) << what << " row " << row;
    EXPECT_EQ(got.dirty(row).lo, want.dirty(row).lo) << what << " row " << row;
    EXPECT_EQ(got.dirty(row).hi, want.dirty(row).hi) << what << " row " << row;
  }
}

struct SpanCase {
  int from;  // 0: a fill with Cell{'x', 0x1E}
  int to;
  int col1;
  int col2;
  int dirtyBefore;  // a column of `to` already dirty, 0 for none
};

std::ostream& operator<<(std::ostream& os, const SpanCase& c) {
  return os << "from " << c.from << " to " << c.to << " cols " << c.col1 << ".." << c.col2
            << " dirty before " << c.dirtyBefore;
}

TEST(VirtualScreenSpans, CopyAndFillChangeWhatPutsWouldAndMarkTheSameSpans) {
  const std::vector<SpanCase> cases = {
      {1, 4, 1, 80, 0},    // equal rows: nothing changes, nothing is dirty
      {1, 2, 1, 80, 0},    // differences at 5, 40 and 80
      {2, 1, 6, 79, 0},    // only the middle difference inside the span
      {3, 2, 1, 80, 0},    // one column differs in its character only
      {1, 2, 41, 79, 0},   // no difference inside the span
      {1, 2, -3, 120, 0},  // columns off the screen are left out
      {1, 2, 30, 50, 70},  // an earlier dirty column stays in the span
      {2, 1, 1, 80, 20},
      {0, 5, 1, 80, 0},    // filling with what is there already
      {0, 1, 3, 78, 0},
      {0, 2, 0, 81, 10},
      {0, 3, 40, 40, 0},
      {1, 0, 1, 80, 0},    // a row off the screen
      {1, 26, 1, 80, 0},
      {0, 0, 1, 80, 0},
  };
  const Cell fill{'x', 0x1E};
  for (const SpanCase& c : cases) {
    VirtualScreen want = patterned();
    VirtualScreen got = want;
    if (c.dirtyBefore != 0) {
      const Cell marked{'!', 0x4F};
      want.put(c.dirtyBefore, c.to, marked);
      got.put(c.dirtyBefore, c.to, marked);
    }
    for (int col = c.col1; col <= c.col2; ++col) {
      want.put(col, c.to, c.from == 0 ? fill : want.at(col, c.from));
    }
    if (c.from == 0) {
      got.fillSpan(c.to, c.col1, c.col2, fill);
    } else {
      got.copySpan(c.from, c.to, c.col1, c.col2);
    }
    std::ostringstream what;
    what << c;
    expectSame(got, want, what.str());
  }
}

}  // namespace
}  // namespace tavro
