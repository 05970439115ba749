// The drive-changing exercise at the simulated prompt: what the program
// types and how long it takes, how the user's answers are judged, and what
// the working area holds afterwards.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "exercises/exercise.h"
#include "exercises/exercise_support.h"
#include "exercises/sprite.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "platform/tkcrt.h"
#include "shell/globals.h"

namespace tavro {
namespace {

using testing::ExerciseTest;
using Rows = std::vector<std::string>;

class DriveExerciseTest : public ExerciseTest {
 protected:
  // Runs the exercise and takes the glyph off the screen afterwards, so that
  // the working area can be read whole.
  void run() {
    DOEXERCISE(13);
    EXPECT_TRUE(script.scriptDone());
    EXPECT_EQ(THESPRITE.SOX, 40);
    EXPECT_EQ(THESPRITE.SOY, 12);
    THESPRITE.ERASE();
  }
  static Rows blanks(int n) { return Rows(static_cast<std::size_t>(n), ""); }
  static Rows concat(Rows a, const Rows& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }
  int clicks() const {
    int n = 0;
    for (const auto& s : script.sounds) n += s.hz == 2000 ? 1 : 0;
    return n;
  }
};

TEST_F(DriveExerciseTest, FullRunWithCorrectAnswersLeavesTheExpectedPrompts) {
  script.key('x');              // 1 of 6
  script.key('x');              // 2 of 6: types B:
  script.key('x');              // 3 of 6: types a:
  script.key('x').type("c:\r");  // 4 of 6
  script.key('x').type("b:\r");  // 5 of 6
  script.key('x').type("a:\r");  // 6 of 6
  script.key('x');              // conclusion
  run();
  EXPECT_EQ(areaRows(25), concat(Rows{"A>B:", "", "B>a:", "", "A>c:    Right!", "",
                                      "C>b:    Right!", "", "B>a:    Right!", "", "A>"},
                                 blanks(14)));
  EXPECT_EQ(screen().rowAttrs(5, 9, 14), std::string(6, '\x0F'));
  EXPECT_EQ(screen().at(8, 5).attr, 0x07);
  EXPECT_EQ(CURRENTDRIVE, 'A');
  EXPECT_EQ(PROMPTSTRING, "A>");
  EXPECT_EQ(WORKINGCURSORPOSITION, (10 << 8) | 2);
  EXPECT_EQ(clicks(), 6);  // B, :, Enter and a, :, Enter
}

TEST_F(DriveExerciseTest, ThirdMissIsFollowedByTheProgramTypingTheAnswer) {
  script.key('x').key(RIGHTARROW).key(RIGHTARROW);  // nothing typed in 2 and 3
  script.key('x').type("x\r").type("y\r").type("z\r");
  script.then([this] {
    // The answer is being typed at the fresh prompt.
    EXPECT_EQ(clicks(), 3);
    EXPECT_EQ(areaRow(13), "A>C:");
    EXPECT_EQ(areaRow(15), "C>");
  });
  script.keys({RIGHTARROW, RIGHTARROW, 'x'});
  run();
  EXPECT_EQ(areaRows(25),
            concat(Rows{"A>x", "", "Bad command or file name", "", "A>y", "",
                        "Bad command or file name", "", "A>z", "", "Bad command or file name", "",
                        "A>C:", "", "C>"},
                   blanks(10)));
  EXPECT_EQ(CURRENTDRIVE, 'C');
}

TEST_F(DriveExerciseTest, RightOnTheThirdTryIsMarkedAndNotTypedForTheUser) {
  script.keys({'x', RIGHTARROW, RIGHTARROW, 'x'}).type("d:\r").type("e:\r").type(" C: \r");
  script.keys({RIGHTARROW, RIGHTARROW, 'x'});
  run();
  EXPECT_EQ(areaRow(9), "A> C:    Right!");
  EXPECT_EQ(areaRow(11), "C>");
  EXPECT_EQ(clicks(), 0);
}

struct AnswerCase {
  const char* typed;
  bool accepted;
};

std::ostream& operator<<(std::ostream& os, const AnswerCase& c) {
  return os << "\"" << c.typed << "\"";
}

class AnswerTest : public DriveExerciseTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(AnswerTest, OnlyTheDriveAndColonCountWithCaseAndOuterBlanksIgnored) {
  const AnswerCase& c = GetParam();
  std::string typed = c.typed;
  script.type(typed + "\r");
  if (!c.accepted) script.type("c:\r");
  SELECTWORKINGAREA();
  PRACTICECOMMAND("C:");
  std::string row1 = "A>" + typed;
  row1.erase(row1.find_last_not_of(' ') + 1);
  if (c.accepted) {
    std::size_t mark = row1.size() + 4;  // five columns past the last non-blank
    EXPECT_EQ(areaRow(1), row1 + std::string(mark - row1.size(), ' ') + "Right!");
    EXPECT_EQ(areaRow(3), "");
  } else {
    EXPECT_EQ(areaRow(1), row1);
    EXPECT_EQ(areaRow(3), "Bad command or file name");
    EXPECT_EQ(areaRow(5), "A>c:    Right!");
  }
  EXPECT_EQ(clicks(), 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, AnswerTest,
                         ::testing::Values(AnswerCase{"c:", true}, AnswerCase{"C:", true},
                                           AnswerCase{"   c:  ", true}, AnswerCase{"c", false},
                                           AnswerCase{"c:\\", false}, AnswerCase{"c :", false},
                                           AnswerCase{"", false}, AnswerCase{"cc:", false},
                                           AnswerCase{"b:", false}));

TEST_F(DriveExerciseTest, RightMarkStopsAtTheWorkingAreaEdge) {
  // Last non-blank at column 29, 30 and 36 of the typed row.
  for (auto [pad, row, expected] : {std::tuple{25, 1, 34}, std::tuple{26, 2, 35},
                                    std::tuple{32, 3, 35}}) {
    SELECTWORKINGAREA();
    GOTOXY(1, row);
    WRITE("A>");
    GETCURSORSTATE(WORKINGCURSORPOSITION, WORKINGCURSORTYPE);
    script.type(std::string(static_cast<std::size_t>(pad), ' ') + "c:\r");
    PRACTICECOMMAND("C:");
    EXPECT_EQ(screenRow(row, expected, expected + 5), "Right!") << "pad " << pad;
    EXPECT_EQ(screen().at(41, row).ch, ' ');
  }
  EXPECT_EQ(screenRow(3, 1, 40), "A>" + std::string(32, ' ') + "Right!");
}

TEST_F(DriveExerciseTest, WrappedInputIsMarkedOnItsLastRow) {
  SELECTWORKINGAREA();
  script.type(std::string(38, ' ') + "c:\r");
  PRACTICECOMMAND("C:");
  EXPECT_EQ(areaRow(1), "A>");
  EXPECT_EQ(areaRow(2), "c:    Right!");
  EXPECT_EQ(cursorState().row, 3);
}

TEST_F(DriveExerciseTest, AutomaticTypingClicksAndPacesEveryKeyStroke) {
  struct Seen {
    uint64_t at;
    unsigned ms;
    std::string row;
  };
  std::vector<Seen> seen;
  script.onDelay = [&](unsigned ms) { seen.push_back({script.clockMs, ms, areaRow(1)}); };
  SELECTWORKINGAREA();
  AUTOTYPE("B:");
  std::vector<std::tuple<uint64_t, unsigned, std::string>> got;
  for (const Seen& s : seen) got.emplace_back(s.at, s.ms, s.row);
  EXPECT_EQ(got, (std::vector<std::tuple<uint64_t, unsigned, std::string>>{
                     {0, 300, "A>"},
                     {300, 10, "A>"},
                     {310, 300, "A>B"},
                     {610, 10, "A>B"},
                     {620, 300, "A>B:"},
                     {920, 10, "A>B:"},
                     {930, 600, "A>B:<ENTER>"}}));
  EXPECT_EQ(script.clockMs, 1530u);
  EXPECT_EQ(areaRow(1), "A>B:");
  EXPECT_EQ(cursorState().row, 2);
  EXPECT_EQ(cursorState().col, 1);
  ASSERT_EQ(script.sounds.size(), 6u);
  for (std::size_t i = 0; i < 6; i += 2) {
    EXPECT_EQ(script.sounds[i].hz, 2000u);
    EXPECT_EQ(script.sounds[i + 1].hz, 0u);
    EXPECT_EQ(script.sounds[i + 1].atMs - script.sounds[i].atMs, 10u);
    EXPECT_EQ(script.sounds[i].atMs, 300 + 310 * (i / 2));
  }
}

TEST_F(DriveExerciseTest, AutotypeOfNothingDoesNothing) {
  SELECTWORKINGAREA();
  AUTOTYPE("");
  EXPECT_EQ(script.clockMs, 0u);
  EXPECT_TRUE(script.sounds.empty());
  EXPECT_EQ(cursorState().col, 3);
  EXPECT_EQ(areaRow(1), "A>");
}

TEST_F(DriveExerciseTest, StartingOnDriveCTypesTheChangeToAWithTheGlyphHidden) {
  start('C');
  std::vector<bool> shownWhileTyping;
  bool firstWindowOpen = false;
  script.onDelay = [&](unsigned ms) {
    if (!firstWindowOpen && ms != 20 && ms != 1) shownWhileTyping.push_back(THESPRITE.SODISPLAYED);
  };
  script.then([&] {
    firstWindowOpen = true;
    EXPECT_EQ(areaRows(3), (Rows{"C>A:", "", "A>"}));
    EXPECT_EQ(rowShowing(" 1 of 6 "), 2);
  });
  script.key(LEFTARROW);  // leaves at once, no conclusion
  run();
  EXPECT_EQ(shownWhileTyping, std::vector<bool>(7, false));  // three clicks and "<ENTER>"
  EXPECT_EQ(CURRENTDRIVE, 'A');
  EXPECT_EQ(STEPNUMBER, 101);
}

TEST_F(DriveExerciseTest, OtherPromptTypeIsResetFirst) {
  PROMPTTYPE = 2;
  script.then([] { EXPECT_EQ(areaRows(3), (Rows{"A>PROMPT", "", "A>"})); });
  script.key(LEFTARROW);
  run();
  EXPECT_EQ(PROMPTTYPE, 1);
  EXPECT_EQ(PROMPTSTRING, "A>");
}

TEST_F(DriveExerciseTest, RightArrowSkipsAWindowsActionAndTheDriveStaysAsItWas) {
  script.keys({'x', RIGHTARROW, 'x', RIGHTARROW, RIGHTARROW, RIGHTARROW, 'x'});
  run();
  EXPECT_EQ(areaRows(4), (Rows{"A>a:", "", "A>", ""}));
  EXPECT_EQ(CURRENTDRIVE, 'A');
  EXPECT_EQ(clicks(), 3);
}

TEST_F(DriveExerciseTest, LeftArrowInTheConclusionShowsWindowSixAgain) {
  script.keys({RIGHTARROW, RIGHTARROW, RIGHTARROW, RIGHTARROW, RIGHTARROW, RIGHTARROW});
  script.then([] { EXPECT_NE(rowShowing("That concludes this exercise"), 0); });
  script.key(LEFTARROW);
  script.then([] {
    EXPECT_NE(rowShowing(" 6 of 6 "), 0);
    EXPECT_NE(rowShowing("2.  Make A the default drive"), 0);
  });
  script.keys({RIGHTARROW, 'x'});
  run();
  EXPECT_EQ(areaRows(2), (Rows{"A>", ""}));
}

}  // namespace
}  // namespace tavro
