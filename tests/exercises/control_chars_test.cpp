// The control-character table: every code written into its cell as a glyph,
// the blank rows around it, and the bare prompt afterwards.

#include <gtest/gtest.h>

#include <string>

#include "exercises/exercise.h"
#include "exercises/exercise_support.h"
#include "exercises/sprite.h"
#include "platform/screen.h"
#include "platform/tkcrt.h"
#include "shell/globals.h"

namespace tavro {
namespace {

using testing::ExerciseTest;

const std::string kBlankRow(80, ' ');

std::string padRight(std::string s) {
  s.resize(80, ' ');
  return s;
}

// Table row k as a person would lay it out: "  10:  " then the code itself.
std::string expectedTableRow(int k) {
  auto number = [](int n, std::size_t width) {
    std::string s = std::to_string(n);
    return std::string(width - s.size(), ' ') + s;
  };
  return number(k, 4) + ":  " + static_cast<char>(k) + "     " + number(k + 16, 2) + ":  " +
         static_cast<char>(k + 16);
}

void expectBareScreen(const std::string& firstRow) {
  EXPECT_EQ(screenRow(1), padRight(firstRow));
  for (int row = 2; row <= kScreenRows; ++row) EXPECT_EQ(screenRow(row), kBlankRow) << row;
  for (int row = 1; row <= kScreenRows; ++row) {
    EXPECT_EQ(screen().rowAttrs(row), std::string(80, '\x07')) << row;
  }
}

TEST_F(ExerciseTest, ControlCharacterTableShowsEveryCodeInItsCell) {
  script.then([] {
    EXPECT_EQ(screenRow(1), padRight("A>"));
    for (int k = 0; k < 16; ++k) {
      EXPECT_EQ(screenRow(3 + k), padRight(expectedTableRow(k))) << "code " << k;
    }
    EXPECT_EQ(screen().at(8, 13).ch, 10);   // line feed as a glyph
    EXPECT_EQ(screen().at(8, 16).ch, 13);   // carriage return as a glyph
    EXPECT_EQ(screen().at(8, 3).ch, 0);
    EXPECT_EQ(screenRow(20), padRight(std::string(" 127:  ") + '\x7F'));
    EXPECT_EQ(screenRow(22, 1, 20), "Press any key . . . ");
    EXPECT_EQ(screenRow(22), padRight("Press any key . . . "));
    for (int row : {2, 19, 21, 23, 24, 25}) EXPECT_EQ(screenRow(row), kBlankRow) << row;
    for (int row = 1; row <= kScreenRows; ++row) {
      EXPECT_EQ(screen().rowAttrs(row), std::string(80, '\x07')) << row;
    }
  });
  script.key('x');
  DOEXERCISE(90);
  EXPECT_TRUE(script.scriptDone());
  // The glyph already stood at its home: no step, so it is not drawn again.
  expectBareScreen("A>");
  EXPECT_EQ(cursorState(), (CursorState{3, 1, CursorShape::Normal}));
  EXPECT_EQ(WORKINGCURSORPOSITION, 2);
  EXPECT_EQ(PROMPTSTRING, "A>");
}

TEST_F(ExerciseTest, TableClearsEarlierWorkAndTheGlyphBringsNoneOfItBack) {
  // Something in the working area under the parked glyph.
  THESPRITE.ERASE();
  FASTWRITE("Z", 12, 40, 0x07);
  THESPRITE.DRAW();
  PROMPTSTRING = "B>";
  script.key('x');
  DOEXERCISE(90);
  expectBareScreen("B>");

  script.then([] { EXPECT_EQ(screen().at(40, 12).ch, ' '); });
  script.key('x');
  DOEXERCISE(10);  // the glyph leaves for the window and comes back
  EXPECT_EQ(screenRow(12, 40, 42), "\xD5\xCD\xB8");
  THESPRITE.ERASE();
  EXPECT_EQ(screen().at(40, 12).ch, ' ');
}

TEST_F(ExerciseTest, ResetScreenLeavesOnlyThePromptAndSelectsTheWorkingArea) {
  PROMPTSTRING = "What is your request?";
  FASTWRITE("leftover", 10, 50, 0x1E);
  RESETSCREEN();
  expectBareScreen("What is your request?");
  EXPECT_EQ(WORKINGCURSORPOSITION, 21);
  WRITE(std::string(30, 'w'));  // wraps at column 40
  EXPECT_EQ(cursorState().row, 2);
  EXPECT_EQ(cursorState().col, 12);
}

}  // namespace
}  // namespace tavro
