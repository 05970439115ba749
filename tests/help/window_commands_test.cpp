// Cursor, line, page and horizontal movement in a shown topic, at every edge.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "help/support/window_fixture.h"

namespace tavro {
namespace {

using namespace testsupport;

struct MoveCase {
  const char* what;
  std::vector<std::string> text;
  std::vector<uint16_t> keys;
  std::string topRow;  // text on the top row afterwards
  int row, col;        // cursor, 1-based in the text area
  int16_t curCol;      // SHCURCOL
};
std::ostream& operator<<(std::ostream& os, const MoveCase& c) { return os << c.what; }

const std::vector<std::string> k50 = numbered(50);
const std::vector<std::string> k5 = numbered(5);
const std::string kLong70(70, 'w');

class HelpWindowMoves : public HelpWindowTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(HelpWindowMoves, EndWhereExpected) {
  const MoveCase& c = GetParam();
  openTopic(c.text);
  win.SETTOPIC(1);
  for (uint16_t k : c.keys) backend.key(k);
  backend.key(ESCAPE);
  run();
  EXPECT_EQ(win.GETLASTCOMMAND(), CCQUIT);
  EXPECT_EQ(textRow(1), c.topRow);
  EXPECT_EQ(curRow(), c.row);
  EXPECT_EQ(curCol(), c.col);
  EXPECT_EQ(win.SHCURCOL, c.curCol);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, HelpWindowMoves,
    ::testing::Values(
        MoveCase{"up on the top row at the start", k50, {UPARROW}, "line 1", 1, 1, 1},
        MoveCase{"down moves the cursor", k50, {DOWNARROW, DOWNARROW}, "line 1", 3, 1, 1},
        MoveCase{"down past the bottom row scrolls", k50, times(20, DOWNARROW), "line 3", 19, 1, 1},
        MoveCase{"down on the last line of a short topic", k5, times(9, DOWNARROW), "line 1", 5, 1, 1},
        MoveCase{"down on the last line at the end", k50, {CTRLPAGEDOWN, DOWNARROW}, "line 32",
                 19, 8, 1},
        MoveCase{"up on the top row scrolls back", k50, join({times(20, DOWNARROW), times(19, UPARROW)}),
                 "line 2", 1, 1, 1},
        MoveCase{"page down keeps the cursor row", k50, {DOWNARROW, PAGEDOWN}, "line 19", 2, 1, 1},
        MoveCase{"page down near the end goes to the bottom row", k50, {PAGEDOWN, PAGEDOWN},
                 "line 32", 19, 1, 1},
        MoveCase{"page down in a topic that fits", k5, {PAGEDOWN}, "line 1", 5, 1, 1},
        MoveCase{"page up at the top", k50, {DOWNARROW, DOWNARROW, PAGEUP}, "line 1", 1, 1, 1},
        MoveCase{"page up by a whole page keeps the row", k50, {PAGEDOWN, DOWNARROW, PAGEUP},
                 "line 1", 2, 1, 1},
        MoveCase{"page up by less than a page", k50,
                 join({times(22, DOWNARROW), {PAGEUP}}), "line 1", 1, 1, 1},
        MoveCase{"end of topic", k50, {CTRLPAGEDOWN}, "line 32", 19, 8, 1},
        MoveCase{"end of a topic that fits", k5, {CTRLPAGEDOWN}, "line 1", 5, 7, 1},
        MoveCase{"top of topic", k50, {PAGEDOWN, DOWNARROW, RIGHTARROW, CTRLPAGEUP}, "line 1", 1,
                 1, 1},
        MoveCase{"screen bottom and top", k50, {CTRLEND}, "line 1", 19, 1, 1},
        MoveCase{"screen top", k50, {CTRLEND, CTRLHOME}, "line 1", 1, 1, 1},
        MoveCase{"screen bottom in a topic that fits", k5, {CTRLEND}, "line 1", 5, 1, 1},
        MoveCase{"end of line skips trailing blanks", {"ab   ", "c"}, {ENDKEY}, "ab", 1, 3, 1},
        MoveCase{"home after end", {"abc"}, {ENDKEY, HOMEKEY}, "abc", 1, 1, 1},
        MoveCase{"left at the left edge unscrolled", k5, {LEFTARROW}, "line 1", 1, 1, 1},
        MoveCase{"right passes the end of the line", k5, times(10, RIGHTARROW), "line 1", 1, 11, 1},
        MoveCase{"right at the right edge scrolls sideways", {kLong70}, times(64, RIGHTARROW),
                 std::string(62, 'w'), 1, 62, 4},
        MoveCase{"right stops at the scroll limit", {kLong70}, times(80, RIGHTARROW),
                 std::string(61, 'w'), 1, 62, 10},
        MoveCase{"left at the left edge scrolls back", {kLong70},
                 join({times(70, RIGHTARROW), times(63, LEFTARROW)}), std::string(62, 'w'), 1, 1, 8},
        MoveCase{"end of a long line scrolls just enough", {kLong70}, {ENDKEY}, std::string(61, 'w'),
                 1, 62, 10},
        MoveCase{"home scrolls back", {kLong70}, {ENDKEY, HOMEKEY}, std::string(62, 'w'), 1, 1, 1},
        MoveCase{"scroll keys move the text, not the cursor's line", k50,
                 {ctrlKey('z'), ctrlKey('z'), DOWNARROW, ctrlKey('w')}, "line 2", 3, 1, 1},
        MoveCase{"scroll up at the start does nothing", k50, {ctrlKey('w')}, "line 1", 1, 1, 1},
        MoveCase{"scroll down at the end does nothing", k50, {CTRLPAGEDOWN, ctrlKey('z')},
                 "line 32", 19, 8, 1}));

TEST_F(HelpWindowTest, TwoKeySequencesMoveLikeTheirKeys) {
  openTopic(numbered(50));
  win.SETTOPIC(1);
  // Ctrl-Q C: end of topic; Ctrl-Q R: top of topic; Ctrl-Q X: screen bottom.
  backend.keys({ctrlKey('q'), ctrlKey('c')}).then([&] {
    EXPECT_EQ(textRow(1), "line 32");
    EXPECT_EQ(curRow(), 19);
  });
  backend.keys({ctrlKey('q'), ctrlKey('r')}).then([&] {
    EXPECT_EQ(textRow(1), "line 1");
    EXPECT_EQ(curRow(), 1);
  });
  backend.keys({ctrlKey('q'), ctrlKey('x'), ESCAPE});
  run();
  EXPECT_EQ(curRow(), 19);
}

TEST_F(HelpWindowTest, BlockKeysDoNothing) {
  openTopic(numbered(50));
  win.SETTOPIC(1);
  backend.keys({DOWNARROW, F7, F8, F4, ctrlKey('k'), ctrlKey('h'), ESCAPE});
  run();
  EXPECT_EQ(curRow(), 2);
  EXPECT_EQ(win.GETLASTCOMMAND(), CCQUIT);
  EXPECT_EQ(textRow(1), "line 1");
}

}  // namespace
}  // namespace tavro
