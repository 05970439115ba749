// The run sequence as a whole, driven headless: memory test, console state
// saved and restored, the final screens and the closing wait.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "platform/script_backend.h"
#include "platform/tkcrt.h"
#include "platform/tkdos.h"
#include "platform/tkheap.h"
#include "shell/globals.h"
#include "shell/io.h"
#include "shell/motor.h"

namespace tavro {
namespace {

namespace fs = std::filesystem;

// Runs the program in an empty directory, where no help file can be found.
class RunSequenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("tmotor-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    oldCwd = fs::current_path();
    fs::current_path(dir);
    oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", dir.c_str(), 1);
    setProgramDirectory(dir.string());
    setDataDirectory("");
    resetGlobals();
  }
  void TearDown() override {
    fs::current_path(oldCwd);
    ::setenv("PATH", oldPath.c_str(), 1);
    resetHeapBudget();
    fs::remove_all(dir);
  }
  void run() {
    script.install();
    startProgram();
    RUNMOTOR();
  }
  ScriptBackend script;
  fs::path dir, oldCwd;
  std::string oldPath;
};

TEST_F(RunSequenceTest, MissingHelpFileEndsOnItsStatusAfterTheConsoleIsRestored) {
  script.initial.cursor = {5, 7, CursorShape::Insert};
  script.initial.drive = 'D';
  script.then([] {
    EXPECT_EQ(screenRow(10, 1, 23), "Help window failed.  2 ");
    EXPECT_EQ(screenRow(9), std::string(80, ' '));
    EXPECT_EQ(CURRENTCURSOR(), CUINSERT);  // the shape from the start is back
    EXPECT_EQ(DEFAULTDRIVE(), 'D');
  });
  script.key(ENTER);
  run();
  EXPECT_TRUE(script.scriptDone());
}

TEST_F(RunSequenceTest, ClosingWaitTakesAMouseButtonOnlyWithAMouse) {
  script.then([] { EXPECT_EQ(screenRow(10, 1, 22), "Help window failed.  2"); });
  script.click(3, 3);
  run();
  EXPECT_TRUE(script.scriptDone());

  ScriptBackend noMouse;
  noMouse.initial.mouse = false;
  noMouse.click(3, 3).key(ESCAPE);
  noMouse.install();
  startProgram();
  RUNMOTOR();
  EXPECT_TRUE(noMouse.scriptDone());  // the click was not taken as the answer
}

TEST_F(RunSequenceTest, LargestFreeBlockOfSixThousandBytesPasses) {
  script.initial.mode = 1;
  script.key(ENTER);
  script.install();
  startProgram();
  setHeapBudget(heapInUse() + 6000);
  RUNMOTOR();
  EXPECT_EQ(FATALERRORSTRING, "Help window failed.  2");
  EXPECT_EQ(script.lastMode, 1);  // switched to 80 columns and back
}

TEST_F(RunSequenceTest, TooLittleMemoryLeavesTheConsoleUntouched) {
  script.initial.mode = 1;
  script.initial.font8x8 = true;
  script.initial.attr = 0x1F;
  script.key(ENTER);
  script.install();
  startProgram();
  setHeapBudget(heapInUse() + 5999);
  RUNMOTOR();
  EXPECT_EQ(screenRow(10, 1, 32), "Fatal error:  Not enough memory.");
  EXPECT_EQ(CURRENTMODE(), 1);
  EXPECT_TRUE(FONT8X8SELECTED());
  EXPECT_EQ(script.lastMode, -1);  // no video call at all
}

struct RestoreCase {
  int startMode;
  bool font8x8;
  uint8_t startAttr;
  int workingMode;  // the mode the tutorial ran in
  uint8_t finalAttr;
};

std::ostream& operator<<(std::ostream& os, const RestoreCase& c) {
  return os << "mode " << c.startMode << (c.font8x8 ? " 8x8" : "") << " attr 0x" << std::hex
            << int(c.startAttr);
}

class RestoreTest : public RunSequenceTest, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(RestoreTest, VideoModeFontAndColoursComeBack) {
  const RestoreCase& c = GetParam();
  script.initial.mode = c.startMode;
  script.initial.font8x8 = c.font8x8;
  script.initial.attr = c.startAttr;
  int modeDuringRun = -1;
  script.key(ENTER);
  script.install();
  startProgram();
  GETSYSTEMINFO();
  CHANGESYSTEM();
  modeDuringRun = CURRENTMODE();
  EXPECT_FALSE(FONT8X8SELECTED());
  INITPROGRAM();
  EXPECT_EQ(screenRow(1, 1, 3), "C> ");
  RESTORESYSTEM();
  EXPECT_EQ(modeDuringRun, c.workingMode);
  EXPECT_EQ(CURRENTMODE(), c.startMode);
  EXPECT_EQ(FONT8X8SELECTED(), c.font8x8);
  EXPECT_EQ(TEXTATTR, c.finalAttr);
  EXPECT_EQ(screen().at(40, 12).attr, c.finalAttr);
}

INSTANTIATE_TEST_SUITE_P(StartStates, RestoreTest,
                         ::testing::Values(RestoreCase{0, false, 0x07, 2, 0x07},
                                           RestoreCase{1, false, 0x07, 3, 0x07},
                                           RestoreCase{3, false, 0x1F, 3, 0x0F},
                                           RestoreCase{7, false, 0x07, 7, 0x07},
                                           RestoreCase{3, true, 0x9F, 3, 0x8F}));

}  // namespace
}  // namespace tavro
