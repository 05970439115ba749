// The exercise dispatcher: the lone explanation windows, the numbered window
// sequences and their arrows (keys and clicks), the error text in the
// working area, and where the pointer glyph ends up.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "exercises/exercise.h"
#include "exercises/exercise_support.h"
#include "exercises/message.h"
#include "exercises/sprite.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "platform/tkcrt.h"
#include "shell/globals.h"

namespace tavro {
namespace {

using testing::ExerciseTest;

bool glyphAt(int x, int y) {
  return screenRow(y, x, x + 2) == "\xD5\xCD\xB8" && screenRow(y + 1, x, x + 2) == "\xD4\xCD\xBE";
}

TEST_F(ExerciseTest, TopicWithoutExerciseGetsTheCentredNoticeAndTheGlyphStays) {
  script.then([] {
    EXPECT_EQ(screenRow(11, 22, 60), "No exercise is available for this topic");
    EXPECT_EQ(screenRow(13, 22, 46), "Press any key when ready.");
  });
  script.key('x');
  DOEXERCISE(99);
  EXPECT_EQ(THESPRITE.SOX, 40);
  EXPECT_EQ(THESPRITE.SOY, 11);
  EXPECT_TRUE(glyphAt(40, 11));
  EXPECT_EQ(screenRow(11, 20, 39), std::string(20, ' '));
  EXPECT_EQ(screenRow(13, 43, 62), std::string(20, ' '));
  EXPECT_TRUE(script.scriptDone());
}

struct NoteCase {
  uint16_t topic;
  int textRow;  // where line 1 shows
  int textCol;
  const char* firstLine;
  const char* lastLine;
  int lastRow;
};

std::ostream& operator<<(std::ostream& os, const NoteCase& c) { return os << "topic " << c.topic; }

class NoteTest : public ExerciseTest, public ::testing::WithParamInterface<NoteCase> {};

TEST_P(NoteTest, OneWindowInTheRightHalfThenTheGlyphGoesHome) {
  const NoteCase& c = GetParam();
  script.then([&] {
    EXPECT_EQ(screenRow(c.textRow, c.textCol, c.textCol + 31).substr(0, std::string(c.firstLine).size()),
              c.firstLine);
    EXPECT_EQ(screenRow(c.lastRow, c.textCol, c.textCol + 31).substr(0, std::string(c.lastLine).size()),
              c.lastLine);
    EXPECT_EQ(screenRow(c.textRow - 2).find(" 1 of 1 ") != std::string::npos, true);
    std::string bottom = screenRow(c.lastRow + 2);
    EXPECT_EQ(bottom.find('\x1B'), std::string::npos) << "a lone window shows no arrows";
    EXPECT_EQ(CURRENTCURSOR(), CUHIDDEN);
  });
  script.key(RIGHTARROW);  // any key closes it, the arrows included
  DOEXERCISE(c.topic);
  EXPECT_TRUE(script.scriptDone());
  EXPECT_EQ(THESPRITE.SOX, 40);
  EXPECT_EQ(THESPRITE.SOY, 12);
  EXPECT_TRUE(glyphAt(40, 12));
  EXPECT_EQ(rowShowing(c.firstLine), 0) << "the window is gone";
}

INSTANTIATE_TEST_SUITE_P(
    Notes, NoteTest,
    ::testing::Values(NoteCase{10, 8, 45, "When the text moves to the right", "hypertext.", 15},
                      NoteCase{11, 7, 46, "When you do an exercise, the", "Press any key . . .", 17},
                      NoteCase{12, 8, 45, "When you do an exercise, you", "Press any key . . .", 15}));

TEST_F(ExerciseTest, ErrorTextOverwritesTheLastPromptEachTime) {
  script.key('x').key('x');
  DOEXERCISE(12);
  DOEXERCISE(12);
  EXPECT_EQ(areaRows(8), (std::vector<std::string>{
                             "Not ready reading drive", "Abort, Retry, Fail?", "",
                             "Not ready reading drive", "Abort, Retry, Fail?", "", "A>", ""}));
  EXPECT_EQ(WORKINGCURSORPOSITION, (6 << 8) | 2);
}

TEST_F(ExerciseTest, WorkingAreaScrollsOnlyItsFortyColumns) {
  // A prompt on row 24, and something right of the working area on each row.
  SELECTWORKINGAREA();
  GOTOXY(1, 24);
  WRITE("A>");
  GETCURSORSTATE(WORKINGCURSORPOSITION, WORKINGCURSORTYPE);
  FASTWRITE("above", 23, 1, 0x07);
  for (int row = 1; row <= kScreenRows; ++row) FASTWRITE("|" + std::to_string(row), row, 75, 0x07);

  script.key('x');
  DOEXERCISE(12);
  EXPECT_EQ(areaRow(21), "above");
  EXPECT_EQ(areaRow(22), "Not ready reading drive");
  EXPECT_EQ(areaRow(23), "Abort, Retry, Fail?");
  EXPECT_EQ(areaRow(24), "");
  EXPECT_EQ(areaRow(25), "A>");
  for (int row = 1; row <= kScreenRows; ++row) {
    EXPECT_EQ(screenRow(row, 75, 77).substr(0, std::to_string(row).size() + 1),
              "|" + std::to_string(row))
        << "row " << row;
  }
  // Nothing of the glyph was carried along by the scroll.
  for (int row = 1; row <= kScreenRows; ++row) {
    if (row == 12 || row == 13) continue;
    uint8_t ch = screen().at(40, row).ch;
    EXPECT_TRUE(ch != 0xD5 && ch != 0xD4) << "glyph piece left on row " << row;
  }
  EXPECT_TRUE(glyphAt(40, 12));
}

// --- numbered sequences ------------------------------------------------------

TEST_F(ExerciseTest, IntroSequenceStepsForwardToTheConclusion) {
  script.then([] {
    EXPECT_EQ(rowShowing(" 1 of 2 "), 6);
    EXPECT_EQ(rowShowing("Each exercise has numbered"), 8);
    // The arrows show at the frame's bottom corners while it waits.
    EXPECT_EQ(screenRow(18, 45, 47), " \x1B ");
    EXPECT_EQ(screenRow(18, 75, 77), " \x1A ");
    EXPECT_EQ(screen().at(46, 18).attr, 0x30);
    // The blinking cursor is back behind the prompt.
    EXPECT_EQ(cursorState(), (CursorState{3, 1, CursorShape::Normal}));
  });
  script.key(RIGHTARROW);
  script.then([] {
    EXPECT_EQ(rowShowing(" 1 of 2 "), 0);
    EXPECT_EQ(rowShowing(" 2 of 2 "), 3);
    EXPECT_EQ(rowShowing("Press the left arrow key to go"), 5);
  });
  script.key('x');
  script.then([] {
    EXPECT_EQ(rowShowing("That concludes this exercise"), 11);
    EXPECT_EQ(rowShowing(" of "), 0) << "the concluding window has no title";
  });
  script.key('x');
  WINDOWSINTRO();
  EXPECT_TRUE(script.scriptDone());
  EXPECT_EQ(rowShowing("That concludes"), 0);
  EXPECT_EQ(STEPNUMBER, 4);
}

TEST_F(ExerciseTest, LeftArrowOnTheFirstWindowLeavesWithoutConcluding) {
  script.key(LEFTARROW);
  DOEXERCISE(14);
  EXPECT_TRUE(script.scriptDone());
  EXPECT_EQ(STEPNUMBER, 101);
  EXPECT_EQ(THESPRITE.SOX, 40);
  EXPECT_EQ(THESPRITE.SOY, 12);
  EXPECT_TRUE(glyphAt(40, 12));
}

TEST_F(ExerciseTest, LeftArrowStepsBackFromTheConclusionAndFromWindowTwo) {
  script.keys({RIGHTARROW, RIGHTARROW});
  script.then([] { EXPECT_NE(rowShowing("That concludes this exercise"), 0); });
  script.key(LEFTARROW);
  script.then([] { EXPECT_EQ(rowShowing(" 2 of 2 "), 3); });
  script.key(LEFTARROW);
  script.then([] { EXPECT_EQ(rowShowing(" 1 of 2 "), 6); });
  script.keys({RIGHTARROW, ESCAPE});
  script.then([] { EXPECT_NE(rowShowing("That concludes this exercise"), 0); });
  script.key(ENTER);
  WINDOWSINTRO();
  EXPECT_TRUE(script.scriptDone());
}

TEST_F(ExerciseTest, ClicksOnTheArrowHeadersActAsTheArrowKeys) {
  // Window "1 of 2" has its frame's bottom row on row 18, from column 44 to 77.
  script.click(76, 18);  // forward arrow
  script.then([] { EXPECT_EQ(rowShowing(" 2 of 2 "), 3); });
  script.click(46, 20);  // back arrow of "2 of 2" (frame bottom on row 20)
  script.then([] { EXPECT_EQ(rowShowing(" 1 of 2 "), 6); });
  script.click(45, 18);  // back arrow on the first window: out
  WINDOWSINTRO();
  EXPECT_TRUE(script.scriptDone());
  EXPECT_EQ(STEPNUMBER, 101);
}

TEST_F(ExerciseTest, OtherClicksCountAsAnyOtherKey) {
  std::vector<uint16_t> order;
  script.click(60, 10);  // inside the window, away from the arrows
  script.click(76, 18, RIGHTMOUSEBUTTON);  // right button, even on an arrow
  script.click(10, 10);  // outside the window
  runSequence(2, [&](uint16_t k) {
    showSequenceWindow(kWindowsIntro[k - 1], k, 2, [&order, k] { order.push_back(k); });
  });
  EXPECT_EQ(order, (std::vector<uint16_t>{1, 2}));
  EXPECT_TRUE(script.scriptDone());
}

TEST_F(ExerciseTest, ActionsRunForOtherKeysOnlyWhileTheWindowIsOpen) {
  std::vector<std::string> ran;
  script.keys({'x', RIGHTARROW, LEFTARROW, 'y', 'z'});
  runSequence(2, [&](uint16_t k) {
    showSequenceWindow(kWindowsIntro[k - 1], k, 2, [&ran, k] {
      ran.push_back(std::to_string(k) + (rowShowing(k == 1 ? " 1 of 2 " : " 2 of 2 ") ? " open" : " closed"));
    });
  });
  // 'x' runs window 1's action; the right arrow skips window 2's; the left
  // arrow in the conclusion brings window 2 back, where 'y' runs it.
  EXPECT_EQ(ran, (std::vector<std::string>{"1 open", "2 open"}));
  EXPECT_TRUE(script.scriptDone());
}

TEST_F(ExerciseTest, WithoutAMouseTheArrowsShowButOnlyKeysWork) {
  start('A', /*mouse=*/false);
  script.then([] {
    EXPECT_EQ(screenRow(18, 45, 47), " \x1B ");
    EXPECT_EQ(screenRow(18, 75, 77), " \x1A ");
  });
  script.click(45, 18);  // thrown away: no mouse
  script.keys({RIGHTARROW, 'x', 'x'});
  WINDOWSINTRO();
  EXPECT_TRUE(script.scriptDone());
  EXPECT_EQ(STEPNUMBER, 4);
}

struct PromptCase {
  uint16_t type;
  char drive;
  const char* expected;
};

std::ostream& operator<<(std::ostream& os, const PromptCase& c) {
  return os << "type " << c.type << " drive " << c.drive;
}

class PromptTest : public ExerciseTest, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(PromptTest, NewPromptStartsALineAndKeepsTheCursorBehindThePrompt) {
  const PromptCase& c = GetParam();
  PROMPTSTRING = "old>";
  PROMPTTYPE = c.type;
  CURRENTDRIVE = c.drive;
  SELECTWORKINGAREA();
  NEWPROMPT();
  EXPECT_EQ(PROMPTSTRING, c.expected);
  EXPECT_EQ(areaRow(1), "A>");
  EXPECT_EQ(areaRow(2), c.expected);
  uint16_t expectedPos = static_cast<uint16_t>((1 << 8) | std::string(c.expected).size());
  EXPECT_EQ(WORKINGCURSORPOSITION, expectedPos);
  EXPECT_EQ(WORKINGCURSORTYPE, CUNORMAL);
}

INSTANTIATE_TEST_SUITE_P(Types, PromptTest,
                         ::testing::Values(PromptCase{1, 'B', "B>"}, PromptCase{2, 'C', "C:\\>"},
                                           PromptCase{3, 'A', "What is your request?"},
                                           PromptCase{7, 'A', "old>"}));

}  // namespace
}  // namespace tavro
