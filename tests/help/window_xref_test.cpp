// Word moves, cross-reference moves and following a cross-reference.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "help/support/window_fixture.h"

namespace tavro {
namespace {

using namespace testsupport;

struct CursorCase {
  const char* what;
  std::vector<std::string> text;
  std::vector<uint16_t> keys;
  std::string topRow;
  int row, col;
};
std::ostream& operator<<(std::ostream& os, const CursorCase& c) { return os << c.what; }

class HelpWindowCursorMoves : public HelpWindowTest,
                              public ::testing::WithParamInterface<CursorCase> {};

TEST_P(HelpWindowCursorMoves, EndWhereExpected) {
  const CursorCase& c = GetParam();
  openTopic(c.text);
  win.SETTOPIC(1);
  for (uint16_t k : c.keys) backend.key(k);
  backend.key(ESCAPE);
  run();
  EXPECT_EQ(textRow(1), c.topRow);
  EXPECT_EQ(curRow(), c.row);
  EXPECT_EQ(curCol(), c.col);
}

// "Go alpha and beta gamma." with alpha at columns 4-8, beta gamma at 14-23;
// a plain line; delta at columns 1-5 of the third line.
const std::vector<std::string> kRefs = {
    "Go " + xref(2, "alpha") + " and " + xref(3, "beta gamma") + ".",
    "plain text",
    xref(4, "delta") + " end",
};

// 25 lines: a cross-reference on line 2 and one on line 25.
std::vector<std::string> tallRefs() {
  std::vector<std::string> t = numbered(25);
  t[1] = "two " + xref(2, "up");
  t[24] = "last " + xref(3, "down");
  return t;
}

const uint16_t CTRLRIGHT = CTRL_RIGHTARROW;
const uint16_t CTRLLEFT = CTRL_LEFTARROW;

INSTANTIATE_TEST_SUITE_P(
    CrossReferences, HelpWindowCursorMoves,
    ::testing::Values(
        CursorCase{"tab to the first", kRefs, {TAB}, "Go alpha and beta gamma.", 1, 4},
        CursorCase{"tab inside goes to the next, not the start", kRefs,
                   {RIGHTARROW, RIGHTARROW, RIGHTARROW, RIGHTARROW, RIGHTARROW, TAB},
                   "Go alpha and beta gamma.", 1, 14},
        CursorCase{"tab between", kRefs, {TAB, TAB}, "Go alpha and beta gamma.", 1, 14},
        CursorCase{"tab inside a highlight inside a reference goes to the next",
                   {xref(2, "a" + hiA("bc") + "d") + " " + xref(3, "next")}, {RIGHTARROW, TAB},
                   "abcd next", 1, 6},
        CursorCase{"shift-tab inside a highlight inside a reference goes to its start",
                   {"x " + xref(2, "a" + hiA("bc") + "d")}, {TAB, RIGHTARROW, RIGHTARROW, SHIFTTAB},
                   "x abcd", 1, 3},
        CursorCase{"tab across lines", kRefs, {TAB, TAB, TAB}, "Go alpha and beta gamma.", 3, 1},
        CursorCase{"tab past the last changes nothing", kRefs, {TAB, TAB, TAB, RIGHTARROW, TAB},
                   "Go alpha and beta gamma.", 3, 2},
        CursorCase{"tab across the bottom row scrolls", tallRefs(), {DOWNARROW, DOWNARROW, TAB},
                   "line 7", 19, 6},
        CursorCase{"tab with nothing below keeps the place", tallRefs(),
                   {DOWNARROW, DOWNARROW, TAB, TAB}, "line 7", 19, 6},
        CursorCase{"shift-tab to the one before", kRefs, {TAB, TAB, SHIFTTAB},
                   "Go alpha and beta gamma.", 1, 4},
        CursorCase{"shift-tab across lines", kRefs, {TAB, TAB, TAB, SHIFTTAB},
                   "Go alpha and beta gamma.", 1, 14},
        CursorCase{"shift-tab inside the first goes to its start", kRefs,
                   {TAB, RIGHTARROW, RIGHTARROW, SHIFTTAB}, "Go alpha and beta gamma.", 1, 4},
        CursorCase{"shift-tab before the first changes nothing", kRefs,
                   {RIGHTARROW, SHIFTTAB}, "Go alpha and beta gamma.", 1, 2},
        CursorCase{"shift-tab right of the line's end", kRefs, join({times(40, RIGHTARROW), {SHIFTTAB}}),
                   "Go alpha and beta gamma.", 1, 14},
        CursorCase{"shift-tab from a plain line", kRefs, {DOWNARROW, RIGHTARROW, SHIFTTAB},
                   "Go alpha and beta gamma.", 1, 14},
        CursorCase{"shift-tab across the top row scrolls", tallRefs(),
                   {DOWNARROW, DOWNARROW, TAB, SHIFTTAB}, "two up", 1, 5}));

// "one two  three" / "four": words at 1, 5 and 10; the line is 14 long.
const std::vector<std::string> kWords = {"one two  three", "four"};

INSTANTIATE_TEST_SUITE_P(
    Words, HelpWindowCursorMoves,
    ::testing::Values(
        CursorCase{"ctrl-right to the next word", kWords, {CTRLRIGHT}, "one two  three", 1, 5},
        CursorCase{"ctrl-right over a double blank", kWords, {CTRLRIGHT, CTRLRIGHT}, "one two  three",
                   1, 10},
        CursorCase{"ctrl-right to just past the last word", kWords, {CTRLRIGHT, CTRLRIGHT, CTRLRIGHT},
                   "one two  three", 1, 15},
        CursorCase{"ctrl-right at a line end goes to the next line", kWords,
                   {CTRLRIGHT, CTRLRIGHT, CTRLRIGHT, CTRLRIGHT}, "one two  three", 2, 1},
        CursorCase{"ctrl-right at the end of the topic", kWords,
                   {DOWNARROW, CTRLRIGHT, CTRLRIGHT}, "one two  three", 2, 5},
        CursorCase{"ctrl-right at the bottom row scrolls", numbered(30),
                   {CTRLEND, CTRLRIGHT, CTRLRIGHT, CTRLRIGHT}, "line 2", 19, 1},
        CursorCase{"ctrl-left from a line start goes to the end of the line before", kWords,
                   {DOWNARROW, CTRLLEFT}, "one two  three", 1, 15},
        CursorCase{"ctrl-left from past the end", kWords, {ENDKEY, CTRLLEFT}, "one two  three", 1,
                   10},
        CursorCase{"ctrl-left from a word's first character", kWords, {ENDKEY, CTRLLEFT, CTRLLEFT},
                   "one two  three", 1, 5},
        CursorCase{"ctrl-left from inside a word", kWords, {ENDKEY, LEFTARROW, LEFTARROW, CTRLLEFT},
                   "one two  three", 1, 10},
        CursorCase{"ctrl-left to the start of the topic", kWords,
                   {ENDKEY, CTRLLEFT, CTRLLEFT, CTRLLEFT}, "one two  three", 1, 1},
        CursorCase{"ctrl-left at the start of the topic", kWords,
                   {CTRLLEFT}, "one two  three", 1, 1},
        CursorCase{"ctrl-left from blanks", {"ab    cd"}, {RIGHTARROW, RIGHTARROW, RIGHTARROW,
                   RIGHTARROW, CTRLLEFT}, "ab    cd", 1, 1},
        CursorCase{"ctrl-left on the top row scrolls back", numbered(30),
                   {CTRLEND, DOWNARROW, CTRLHOME, CTRLLEFT}, "line 1", 1, 7}));

TEST_F(HelpWindowTest, FindsTheCrossReferenceUnderACell) {
  std::vector<std::string> t = {xref(7, "first"), "x " + xref(0x0D05, "odd bytes"), "plain"};
  openTopic(t);
  win.SETTOPIC(1);
  backend.then([&] {
    EXPECT_EQ(win.SHFINDXREFTOPIC(1, 0), 7);      // 'f', first text column (pad 1)
    EXPECT_EQ(win.SHFINDXREFTOPIC(5, 0), 7);
    EXPECT_EQ(win.SHFINDXREFTOPIC(6, 0), kNoTopic);
    EXPECT_EQ(win.SHFINDXREFTOPIC(3, 1), 0x0D05);
    EXPECT_EQ(win.SHFINDXREFTOPIC(2, 1), kNoTopic);
    EXPECT_EQ(win.SHFINDXREFTOPIC(1, 2), kNoTopic);
  });
  backend.key(ESCAPE);
  run();
}

TEST_F(HelpWindowTest, CrossReferenceWhoseMarkerIsAboveTheTopRowIsNotFound) {
  std::vector<std::string> t = numbered(40);
  t[0] = "start " + xref(2, "runs");
  t[0].pop_back();  // the reference goes on into line 2
  t[1] = "on here" + std::string("\x05");
  openTopic(t);
  win.SETTOPIC(1);
  backend.then([&] { EXPECT_EQ(win.SHFINDXREFTOPIC(1, 1), 2); });
  backend.key(ctrlKey('z')).then([&] {
    ASSERT_EQ(textRow(1), "on here");
    EXPECT_EQ(win.SHFINDXREFTOPIC(1, 0), kNoTopic);
  });
  // Enter on it follows nothing and reports nothing.
  backend.key(ENTER).then([&] {
    EXPECT_EQ(win.CURRENTTOPIC(), 1);
    EXPECT_EQ(win.TOPICSTACKPTR()->ELEMENTS(), 0);
  });
  backend.key(ESCAPE);
  run();
  EXPECT_TRUE(errors().empty());
}

TEST_F(HelpWindowTest, EnterFollowsACrossReferenceAndEnterElsewhereDoesNothing) {
  HelpFileSpec spec;
  spec.topics.push_back({1, "One", true, true, lines({"see " + xref(2, "two"), "plain"})});
  spec.topics.push_back({2, "Two", true, true, lines({"topic two"})});
  spec.index = {1, 2};
  open(spec);
  win.SETTOPIC(1);
  backend.key(ENTER).then([&] { EXPECT_EQ(win.CURRENTTOPIC(), 1); });
  backend.keys({TAB, ENTER}).then([&] {
    EXPECT_EQ(win.CURRENTTOPIC(), 2);
    EXPECT_EQ(textRow(1), "topic two");
    EXPECT_EQ(win.TOPICSTACKPTR()->ELEMENTS(), 1);
  });
  backend.key(ALTF1).then([&] {
    EXPECT_EQ(win.CURRENTTOPIC(), 1);
    EXPECT_EQ(curCol(), 5);
  });
  backend.key(ESCAPE);
  run();
}

}  // namespace
}  // namespace tavro
