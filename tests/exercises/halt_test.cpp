// The orderly stop: its line at the console cursor, then the end of the
// program with exit code 0.

#include <gtest/gtest.h>

#include "exercises/exercise_support.h"
#include "exercises/halt.h"
#include "platform/tkcrt.h"

namespace tavro {
namespace {

using testing::ExerciseTest;

TEST_F(ExerciseTest, HaltWritesItsReasonAndStatusAtTheCursorThenEndsTheLine) {
  setHaltHandler(testing::recordHalt);
  GOTOXYABS(5, 20);
  haltWithStatus("Sprite window failed  ", 8);
  EXPECT_EQ(testing::haltCalls, 1);
  EXPECT_EQ(screenRow(20, 5, 28), "Sprite window failed  8 ");
  EXPECT_EQ(cursorState().row, 21);
  EXPECT_EQ(cursorState().col, 1);
  EXPECT_EQ(script.presented.rowText(20, 5, 27), "Sprite window failed  8");
}

TEST_F(ExerciseTest, SetHaltHandlerHandsBackThePreviousOne) {
  HaltHandler original = setHaltHandler(testing::recordHalt);
  EXPECT_NE(original, nullptr);
  EXPECT_EQ(setHaltHandler(nullptr), testing::recordHalt);
  EXPECT_EQ(setHaltHandler(nullptr), original);  // null puts the default back
}

using HaltDeathTest = ExerciseTest;

TEST_F(HaltDeathTest, DefaultHandlerEndsTheProgramWithExitCodeZero) {
  EXPECT_EXIT(haltWithStatus("Sprite window failed  ", 8100), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tavro
