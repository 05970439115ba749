// A long random session over the shipped tutorial: keys and clicks with a
// fixed seed. Memory in use while a topic shows stays what it was early on,
// and the topic history never holds more than 19 places.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "platform/keys.h"
#include "platform/tkheap.h"
#include "platform/tkwindow.h"
#include "tutorial/tutorial_fixture.h"

namespace tavro {
namespace {

constexpr int kEvents = 100000;
constexpr int kCheckEvery = 100;

class LongSession : public testsupport::TutorialRun {};

TEST_F(LongSession, RandomKeysAndClicksLeakNothingAndKeepTheHistoryBounded) {
  const std::string shipped = std::string(TAVRO_BINARY_DIR) + "/TAVRO2.OVL";
  ASSERT_TRUE(std::filesystem::exists(shipped));
  std::filesystem::copy_file(shipped, dir / "TAVRO2.OVL",
                             std::filesystem::copy_options::overwrite_existing);

  // No F10 and no "y": the session must not end by chance.
  const uint16_t keys[] = {UPARROW, DOWNARROW, LEFTARROW, RIGHTARROW, PAGEUP, PAGEDOWN,
                           HOMEKEY, ENDKEY, CTRLHOME, CTRLEND, CTRLPAGEUP, CTRLPAGEDOWN,
                           CTRL_LEFTARROW, CTRL_RIGHTARROW, TAB, SHIFTTAB, ENTER, ESCAPE,
                           ESCAPE, F1, F7, F8, F9, ALTF1, keyWordForChar('a'),
                           keyWordForChar('c'), keyWordForChar('n'), ctrlKey('w'),
                           ctrlKey('z'), F2};
  std::mt19937 rng(20261218);
  std::uniform_int_distribution<int> pick(0, static_cast<int>(std::size(keys)) - 1);
  std::uniform_int_distribution<int> kind(0, 9);
  std::uniform_int_distribution<int> col(1, 80), row(1, 25);

  std::size_t baseline = 0;
  int mismatches = 0;
  std::size_t maxHistory = 0;
  for (int i = 1; i <= kEvents; ++i) {
    if (kind(rng) == 0) {
      int c = col(rng), r = row(rng);
      if (r == 2 && c >= 60 && c <= 71) c = 40;  // the quit spot would end the session
      script.click(c, r, kind(rng) < 8 ? MOUSELFT : MOUSERT);
    } else {
      script.key(keys[pick(rng)]);
    }
    if (i % kCheckEvery == 0) {
      script.then([&, i] {
        maxHistory = std::max<std::size_t>(maxHistory, HELPWINDOW.TOPICSTACKPTR()->ELEMENTS());
        // Only while a topic shows in the window and nothing covers it is
        // the memory in use comparable.
        if (HELPWINDOW.CURRENTTOPIC() == 0 || CURRENTSTACKWINDOW() != &HELPWINDOW) return;
        if (baseline == 0 && i >= 100) {
          baseline = heapInUse();
        } else if (baseline != 0 && heapInUse() != baseline) {
          ++mismatches;
        }
      });
    }
  }
  // A first short run, so that what the program allocates once and keeps
  // for later runs is in place before the measured one.
  ScriptBackend warmUp;
  warmUp.key(F10).type("y").key(ENTER);
  warmUp.install();
  startProgram();
  RUNMOTOR();

  // Whatever state the random keys left, these end the run: Esc leaves an
  // exercise prompt or the index, F10 and y quit, Enter ends the final screen.
  static const uint16_t kEnd[] = {ESCAPE, F10, YESLOWER, ENTER};
  script.onExhausted = [n = 0]() mutable {
    return InputEvent{InputEvent::Kind::Key, kEnd[n++ % 4], 0, 0};
  };
  script.install();
  startProgram();
  std::size_t before = heapInUse();
  RUNMOTOR();
  EXPECT_NE(baseline, 0u);
  EXPECT_EQ(mismatches, 0);
  EXPECT_LE(maxHistory, 19u);
  EXPECT_EQ(heapInUse(), before);
}

}  // namespace
}  // namespace tavro
