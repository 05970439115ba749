// The shipped help file: the topics the program relies on, and a run of the
// whole program over it through the tour and every exercise.

#include <gtest/gtest.h>

#include <filesystem>

#include "help/helpfile.h"
#include "platform/keys.h"
#include "tutorial/tutorial_fixture.h"

namespace tavro {
namespace {

const std::string kShipped = std::string(TAVRO_BINARY_DIR) + "/TAVRO2.OVL";

class ShippedTutorial : public testsupport::TutorialRun {
 protected:
  void SetUp() override {
    TutorialRun::SetUp();
    ASSERT_TRUE(std::filesystem::exists(kShipped)) << kShipped;
    std::filesystem::copy_file(kShipped, dir / "TAVRO2.OVL",
                               std::filesystem::copy_options::overwrite_existing);
  }
};

TEST_F(ShippedTutorial, EveryTopicHasNameAndTextAndTheFixedOnesAreThere) {
  HelpFile file;
  ASSERT_EQ(file.HWOPENHELP("TAVRO2.OVL"), 0);
  ASSERT_EQ(file.HWCHECKHEADER(), 0);
  EXPECT_GE(file.highestTopic(), 180);
  for (uint16_t t = 1; t <= file.highestTopic(); ++t) {
    std::string name;
    EXPECT_EQ(file.HWGETTOPICNAME(t, name), 0);
    EXPECT_FALSE(name.empty()) << "topic " << t;
    EXPECT_EQ(file.HWLOADTOPIC(t), 0) << "topic " << t;
  }
  std::string colon = ":";
  uint16_t status = 0;
  EXPECT_EQ(file.findNextTopic(0, false, &colon, DEFAULTTOPICMATCH, nullptr, status), 65);
  EXPECT_EQ(status, 0);
}

TEST_F(ShippedTutorial, StartTopicTourAndEveryExercise) {
  script.then([] {
    EXPECT_EQ(HELPWINDOW.CURRENTTOPIC(), 24);
    EXPECT_EQ(FATALERRORSTRING, "");
  });
  script.key(F8);
  expectTopic(10);
  script.key(F2).key(ENTER);  // the text-moves note
  expectTopic(10);
  script.key(F8);
  expectTopic(11);
  script.key(F2).key(ENTER);  // the working-area note
  script.key(F8);
  expectTopic(12);
  script.key(F2).key(ENTER);  // the error-message note
  script.key(F8);
  expectTopic(13);
  // The drive exercise: step past every window with the right arrow, then
  // leave the concluding window with any key.
  script.key(F2);
  for (int i = 0; i < 6; ++i) script.key(RIGHTARROW);
  script.key(ENTER);
  expectTopic(13);
  script.key(F8);
  expectTopic(14);
  script.key(F2).keys({RIGHTARROW, RIGHTARROW, ENTER});
  script.key(F8);
  expectTopic(15);
  script.key(F8);
  expectTopic(10);
  script.key(F7);
  expectTopic(15);
  // The control-character table, from its topic picked in the index.
  script.key(F1).type("Control").key(ENTER);
  expectTopic(90);
  script.key(F2);
  script.then([] {
    EXPECT_EQ(screenRow(22, 1, 20), "Press any key . . . ");
    EXPECT_EQ(screen().at(8, 13).ch, 10);
    EXPECT_EQ(screen().at(8, 16).ch, 13);
  });
  script.key(ENTER);
  expectTopic(90);
  quit();
  run();
  EXPECT_EQ(FATALERRORSTRING, "");
}

}  // namespace
}  // namespace tavro
