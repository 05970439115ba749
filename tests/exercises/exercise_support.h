#pragma once
// A console as the run sequence leaves it before the tutorial starts: the
// simulated prompt in the top-left corner and the pointer glyph parked at
// (40, 12), on the scripted backend and its virtual clock.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "exercises/exercise.h"
#include "exercises/halt.h"
#include "exercises/message.h"
#include "exercises/sprite.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "platform/script_backend.h"
#include "platform/tkcrt.h"
#include "shell/globals.h"
#include "shell/io.h"

namespace tavro::testing {

// The scripted backend, with a look at the program at every delay: `onDelay`
// runs before the clock moves on.
class WatchedBackend : public ScriptBackend {
 public:
  std::function<void(unsigned ms)> onDelay;
  void delay(unsigned ms) override {
    if (onDelay) onDelay(ms);
    ScriptBackend::delay(ms);
  }
};

// What a halt handler that returns saw.
inline int haltCalls = 0;
inline void recordHalt() { ++haltCalls; }

class ExerciseTest : public ::testing::Test {
 protected:
  // Drive letter of the simulated prompt at start, and the display.
  void start(char drive = 'A', bool mouse = true, bool color = true) {
    script.initial.drive = drive;
    script.initial.mouse = mouse;
    script.initial.color = color;
    script.initial.mode = color ? 3 : 7;
    script.install();
    resetGlobals();
    GETSYSTEMINFO();
    CHANGESYSTEM();
    INITPROGRAM();
    CLEARMESSAGE();
    THESPRITE.INIT();
    THESPRITE.DRAW();
    THESPRITE.MOVE(40, 12);
    script.clockMs = 0;
    script.sounds.clear();
  }
  void SetUp() override {
    haltCalls = 0;
    // Enter is a miss at the prompt and moves every window on, so a run that
    // wants more input than its script holds still comes to an end.
    script.onExhausted = [] {
      ADD_FAILURE() << "the program waited for input after the script ended";
      return InputEvent{InputEvent::Kind::Key, ENTER, 0, 0};
    };
    start();
  }
  void TearDown() override {
    MESSAGEDONE();
    setHaltHandler(nullptr);
  }

  // Columns 1-40 of a row, blanks at the end dropped.
  static std::string areaRow(int row) {
    std::string s = screenRow(row, 1, 40);
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  }
  // Rows 1..n of the working area.
  static std::vector<std::string> areaRows(int n) {
    std::vector<std::string> rows;
    for (int row = 1; row <= n; ++row) rows.push_back(areaRow(row));
    return rows;
  }

  // The row on which `text` shows in columns 41-80, 0 when it does not.
  static int rowShowing(std::string_view text) {
    for (int row = 1; row <= kScreenRows; ++row) {
      if (screenRow(row, 41, 80).find(text) != std::string::npos) return row;
    }
    return 0;
  }

  WatchedBackend script;
};

}  // namespace tavro::testing
