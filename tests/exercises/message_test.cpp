// The message window: its size and place from the text and the arguments,
// what it draws on the virtual screen, the glide before it opens, and the
// stop when its frame would leave the screen.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "exercises/exercise_support.h"
#include "exercises/exercise_texts.h"
#include "exercises/message.h"
#include "exercises/sprite.h"
#include "platform/screen.h"
#include "platform/tkcrt.h"

namespace tavro {
namespace {

using testing::ExerciseTest;

struct PlacementCase {
  const char* name;
  std::vector<std::string> lines;
  uint16_t x, y;
  MessagePlacement expected;
};

std::ostream& operator<<(std::ostream& os, const PlacementCase& c) { return os << c.name; }

class PlacementTest : public ExerciseTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(PlacementTest, SizeAndPlaceFollowTheText) {
  const PlacementCase& c = GetParam();
  CLEARMESSAGE();
  for (std::size_t i = 0; i < c.lines.size(); ++i) TM[static_cast<int>(i) + 1] = c.lines[i];
  MessagePlacement p = placeMessage(c.x, c.y);
  EXPECT_EQ(p.height, c.expected.height);
  EXPECT_EQ(p.width, c.expected.width);
  EXPECT_EQ(p.x, c.expected.x);
  EXPECT_EQ(p.y, c.expected.y);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlacementTest,
    ::testing::Values(
        PlacementCase{"all_empty_centred", {}, 0, 0, {1, 0, 40, 11}},
        PlacementCase{"gap_counts_toward_height", {"ab", "", "abcd"}, 0, 0, {3, 4, 38, 10}},
        PlacementCase{"right_half_2_of_6",
                      {"Since the simulated DOS Prompt", "x", "x", "x", "x", "x", "", "x"},
                      0, 1, {8, 30, 45, 7}},
        PlacementCase{"no_exercise_notice",
                      {"No exercise is available for this topic", "", "Press any key when ready."},
                      0, 0, {3, 39, 21, 10}},
        PlacementCase{"given_place_lifted", {std::string(26, 'q')}, 28, 10, {1, 26, 28, 9}},
        PlacementCase{"given_row_1_kept", {"abc"}, 5, 1, {1, 3, 5, 1}},
        PlacementCase{"given_row_2_kept", {"abc"}, 5, 2, {1, 3, 5, 2}},
        PlacementCase{"given_row_3_lifted", {"abc"}, 5, 3, {1, 3, 5, 2}},
        PlacementCase{"trailing_blank_widens",
                      {"1.  Press any key . . .", "2.  Make B the default drive "}, 0, 1,
                      {2, 29, 46, 10}},
        PlacementCase{"wide_text_left_edge", {std::string(80, 'w')}, 0, 0, {1, 80, 1, 11}},
        PlacementCase{"tallest_that_fits", std::vector<std::string>(21, "t"), 0, 1, {21, 1, 60, 2}},
        PlacementCase{"too_tall", std::vector<std::string>(22, "t"), 0, 1, {22, 1, 60, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// Attribute of every cell of a rectangle, or 0 when they differ.
uint8_t uniformAttr(int col1, int row1, int col2, int row2) {
  uint8_t attr = screen().at(col1, row1).attr;
  for (int row = row1; row <= row2; ++row) {
    for (int col = col1; col <= col2; ++col) {
      if (screen().at(col, row).attr != attr) return 0;
    }
  }
  return attr;
}

TEST_F(ExerciseTest, RightHandWindowDrawsTextFrameTitleAndShadowsInPlace) {
  setMessage(kDriveExerciseWindows[1]);  // "2 of 6": W = 30, H = 8
  DISPLAYMESSAGE(0, 1, "2 of 6");

  EXPECT_EQ(THESPRITE.SOX, 60);
  EXPECT_EQ(THESPRITE.SOY, 11);
  EXPECT_EQ(CURRENTCURSOR(), CUHIDDEN);

  // Text area: columns 45-76, rows 7-16, yellow on blue, text from column 46.
  EXPECT_EQ(uniformAttr(45, 7, 76, 16), 0x1E);
  EXPECT_EQ(screenRow(7, 45, 76), std::string(32, ' '));
  EXPECT_EQ(screenRow(8, 45, 76), " Since the simulated DOS Prompt ");
  EXPECT_EQ(screenRow(13, 46, 71), "disk drive by entering B:.");
  EXPECT_EQ(screenRow(14, 45, 76), std::string(32, ' '));
  EXPECT_EQ(screenRow(15, 46, 75), "Press any key . . .           ");
  EXPECT_EQ(screenRow(16, 45, 76), std::string(32, ' '));

  // Frame one cell outside, in the frame colour; the title in the header colour.
  EXPECT_EQ(screen().at(44, 6).attr, 0x13);
  EXPECT_EQ(screen().at(77, 17).attr, 0x13);
  EXPECT_EQ(uniformAttr(44, 7, 44, 16), 0x13);
  EXPECT_EQ(uniformAttr(77, 7, 77, 16), 0x13);
  std::string top = screenRow(6, 44, 77);
  std::size_t title = top.find(" 2 of 6 ");
  ASSERT_NE(title, std::string::npos) << top;
  EXPECT_EQ(uniformAttr(44 + static_cast<int>(title), 6, 51 + static_cast<int>(title), 6), 0x30);

  // The arrows exist but are not shown.
  std::string bottom = screenRow(17, 44, 77);
  EXPECT_EQ(bottom.find('\x1B'), std::string::npos);
  EXPECT_EQ(bottom.find('\x1A'), std::string::npos);

  // Light-shade shadows: the row below from two columns right, the two
  // columns to the right from a row down.
  EXPECT_EQ(screenRow(18, 46, 79), std::string(34, '\xB0'));
  EXPECT_EQ(uniformAttr(46, 18, 79, 18), 0x07);
  EXPECT_NE(screen().at(45, 18).ch, 0xB0);
  EXPECT_NE(screen().at(80, 18).ch, 0xB0);
  for (int row = 7; row <= 18; ++row) EXPECT_EQ(screenRow(row, 78, 79), "\xB0\xB0") << row;
  EXPECT_NE(screen().at(78, 6).ch, 0xB0);
}

TEST_F(ExerciseTest, ClosingTheWindowGivesBackTheScreenWithTheGlyphUnderIt) {
  setMessage(kDriveExerciseWindows[1]);
  THESPRITE.MOVE(60, 11);  // where the window sends it, so that the open does not move it
  VirtualScreen before = screen();
  uint64_t clock = script.clockMs;
  DISPLAYMESSAGE(0, 1, "2 of 6");
  EXPECT_GT(script.clockMs, clock);  // it grows open in stages
  clock = script.clockMs;
  MESSAGEDONE();
  EXPECT_GT(script.clockMs, clock);  // and shrinks back
  for (int row = 1; row <= kScreenRows; ++row) {
    EXPECT_EQ(screen().rowText(row), before.rowText(row)) << "row " << row;
    EXPECT_EQ(screen().rowAttrs(row), before.rowAttrs(row)) << "row " << row;
  }
}

TEST_F(ExerciseTest, QuestionAtGivenPlaceIsLiftedOneRow) {
  TM[1] = "Do you want to quit now? Y";
  ASSERT_EQ(TM[1].size(), 26u);
  DISPLAYMESSAGE(28, 10, "");
  EXPECT_EQ(THESPRITE.SOX, 41);
  EXPECT_EQ(THESPRITE.SOY, 9);
  EXPECT_EQ(uniformAttr(28, 9, 55, 11), 0x1E);
  EXPECT_EQ(screenRow(10, 29, 54), TM[1]);
  EXPECT_EQ(screen().at(27, 10).attr, 0x13);
  EXPECT_EQ(screen().at(56, 10).attr, 0x13);
  EXPECT_EQ(screen().at(40, 8).attr, 0x13);
  EXPECT_EQ(screen().at(40, 12).attr, 0x13);
  std::string top = screenRow(8, 27, 56);
  EXPECT_EQ(top.find("  "), std::string::npos) << "no title header: " << top;
}

TEST_F(ExerciseTest, CentredNoticeSitsAcrossTheMiddle) {
  setMessage(kNoExerciseNotice);
  DISPLAYMESSAGE(0, 0, "");
  EXPECT_EQ(THESPRITE.SOX, 40);
  EXPECT_EQ(THESPRITE.SOY, 11);
  EXPECT_EQ(uniformAttr(21, 10, 61, 14), 0x1E);
  EXPECT_EQ(screenRow(11, 22, 60), "No exercise is available for this topic");
  EXPECT_EQ(screenRow(13, 22, 46), "Press any key when ready.");
  EXPECT_EQ(screen().at(20, 12).attr, 0x13);
  EXPECT_EQ(screen().at(62, 12).attr, 0x13);
}

TEST_F(ExerciseTest, EmptyTextGivesTheSmallestWindow) {
  DISPLAYMESSAGE(0, 0, "");
  EXPECT_EQ(uniformAttr(40, 11, 41, 13), 0x1E);
  EXPECT_EQ(screen().at(39, 12).attr, 0x13);
  EXPECT_EQ(screen().at(42, 12).attr, 0x13);
  EXPECT_EQ(screen().at(40, 10).attr, 0x13);
  EXPECT_EQ(screen().at(40, 14).attr, 0x13);
}

TEST_F(ExerciseTest, FrameOffTheScreenStopsWithItsStatusAtTheCursor) {
  setHaltHandler(testing::recordHalt);
  for (int line = 1; line <= 22; ++line) TM[line] = "t";
  DISPLAYMESSAGE(0, 1, "");  // frame top would be row 0
  EXPECT_EQ(testing::haltCalls, 1);
  EXPECT_EQ(screenRow(1, 3, 29), "Message window failed  8100");
  EXPECT_EQ(cursorState().row, 2);
  EXPECT_EQ(cursorState().col, 1);
}

TEST_F(ExerciseTest, WideTextLeavesTheScreenOnTheRight) {
  setHaltHandler(testing::recordHalt);
  TM[1] = std::string(77, 'w');  // centred from column 2: frame's right column 81
  DISPLAYMESSAGE(0, 0, "");
  EXPECT_EQ(testing::haltCalls, 1);
}

TEST_F(ExerciseTest, WidestCentredTextStillFits) {
  setHaltHandler(testing::recordHalt);
  TM[1] = std::string(76, 'w');
  DISPLAYMESSAGE(0, 0, "");
  EXPECT_EQ(testing::haltCalls, 0);
  EXPECT_EQ(screenRow(12, 3, 78), TM[1]);
}

using ExerciseDeathTest = ExerciseTest;

TEST_F(ExerciseDeathTest, FrameOffTheScreenEndsTheProgramWithExitCodeZero) {
  for (int line = 1; line <= 22; ++line) TM[line] = "t";
  EXPECT_EXIT(DISPLAYMESSAGE(0, 1, ""), ::testing::ExitedWithCode(0), "");
}

TEST_F(ExerciseTest, WithoutAMouseNoHotHeadersAreAdded) {
  start('A', /*mouse=*/false);
  BACKHOTHEADERINDEX = 77;
  FORWARDHOTHEADERINDEX = 78;
  setMessage(kDriveExerciseWindows[5]);
  DISPLAYMESSAGE(0, 1, "6 of 6");
  EXPECT_EQ(BACKHOTHEADERINDEX, 77);
  EXPECT_EQ(FORWARDHOTHEADERINDEX, 78);
  EXPECT_NE(BACKHEADERINDEX, FORWARDHEADERINDEX);
}

TEST_F(ExerciseTest, ClearMessageEmptiesTheLinesButLeavesTheWindow) {
  setMessage(kTextMovesNote);
  DISPLAYMESSAGE(0, 1, "1 of 1");
  CLEARMESSAGE();
  for (int line = 1; line <= MessageLines::kCount; ++line) EXPECT_TRUE(TM[line].empty());
  EXPECT_NE(screenRow(8, 40, 80).find("When the text moves to the right"), std::string::npos);
}

}  // namespace
}  // namespace tavro
