// The tutorial as a user meets it: the start screen, the page ring, F9, the
// mouse spots of the frame, quitting, and the help file's consistency test.

#include <gtest/gtest.h>

#include "exercises/sprite.h"
#include "platform/tkcrt.h"
#include "platform/tkwindow.h"
#include "shell/motor.h"
#include "tutorial/tutorial_fixture.h"

namespace tavro {
namespace {

using testsupport::TutorialRun;
using testsupport::tutorialSpec;

struct PageCase {
  uint16_t from;
  bool back;
  bool go;
  uint16_t to;
};
std::ostream& operator<<(std::ostream& os, const PageCase& c) {
  return os << (c.back ? "F7" : "F8") << " on " << c.from;
}

TEST(PageRing, StepsTheRingAndEntersItFromTheEntryTopics) {
  const PageRing ring{10, 15, 24, 58, 169, 9};
  const PageCase cases[] = {
      {10, false, true, 11}, {14, false, true, 15}, {15, false, true, 10}, {9, false, true, 10},
      {24, false, true, 10}, {58, false, true, 10}, {169, false, true, 10}, {16, false, false, 0},
      {0, false, false, 0},  {15, true, true, 14},  {11, true, true, 10},  {10, true, true, 15},
      {24, true, true, 15},  {9, true, true, 15},   {16, true, false, 0},  {266, false, true, 267},
  };
  for (const PageCase& c : cases) {
    PageStep step = pageStep(ring, c.from, c.back);
    EXPECT_EQ(step.go, c.go) << c;
    if (c.go) {
      EXPECT_EQ(step.topic, c.to) << c;
    }
  }
}

TEST_F(TutorialRun, StartScreenShowsTheFramedTopicWithItsDecorations) {
  install(tutorialSpec());
  script.then([] {
    EXPECT_EQ(HELPWINDOW.CURRENTTOPIC(), 24);
    EXPECT_EQ(screen().at(7, 2).ch, 0xC9);   // frame corners
    EXPECT_EQ(screen().at(72, 22).ch, 0xBC);
    EXPECT_EQ(screenRow(2, 8, 19), " ESC = Back ");
    EXPECT_EQ(screenRow(2, 60, 71), " F10 = Quit ");
    EXPECT_EQ(screenRow(22, 8, 19), " F1 = Index ");
    EXPECT_NE(screenRow(2).find(" Topic 24 "), std::string::npos);
    EXPECT_EQ(screenRow(22, 53, 71), "         Page Down ");  // nothing above yet
    EXPECT_EQ(screenRow(3, 9, 25), "T24 line 1 see 30");
    EXPECT_EQ(screen().at(73, 3).ch, 177);  // shadow right of the topic frame
    EXPECT_EQ(screen().at(9, 23).ch, 177);  // shadow below it
    EXPECT_NE(screen().at(72, 4).ch, 0xBA);  // the scroll bar replaces the side
  });
  quit();
  run();
}

TEST_F(TutorialRun, PageRingWithF7AndF8) {
  install(tutorialSpec());
  script.key(F8);
  expectTopic(10);
  script.key(F7);
  expectTopic(15);
  script.key(F8);
  expectTopic(10);
  script.key(F9);
  expectTopic(9);
  script.key(F7);
  expectTopic(15);
  quit();
  run();
}

TEST_F(TutorialRun, PageKeysDoNothingOutsideTheRingAndReselectTheIndex) {
  install(tutorialSpec());
  // Follow the cross-reference from 24 to 30, a topic outside the ring.
  script.key(TAB).key(ENTER);
  expectTopic(30);
  script.key(F8);
  expectTopic(30);
  script.key(F7);
  expectTopic(30);
  script.key(F1);
  script.then([] { EXPECT_EQ(HELPWINDOW.CURRENTTOPIC(), 0); });
  script.key(F8);
  script.then([] {
    EXPECT_EQ(HELPWINDOW.CURRENTTOPIC(), 0);
    EXPECT_NE(screenRow(2).find(" Index "), std::string::npos);
  });
  script.key(ESCAPE);  // back from the index to topic 30
  expectTopic(30);
  quit();
  run();
}

TEST_F(TutorialRun, F9AndAClickOnTheTitleShowTheMenuTopicAndEscReturns) {
  install(tutorialSpec());
  script.key(F9);
  expectTopic(9);
  script.key(ESCAPE);
  expectTopic(24);
  script.click(30, 2);
  expectTopic(9);
  script.key(ESCAPE);
  expectTopic(24);
  quit();
  run();
}

TEST_F(TutorialRun, ClickOnPageDownScrollsAPageAndKeepsTheHistory) {
  install(tutorialSpec());
  script.click(65, 22);
  script.then([] {
    EXPECT_EQ(HELPWINDOW.CURRENTTOPIC(), 24);
    EXPECT_EQ(screenRow(3, 9, 19), "T24 line 19");
    EXPECT_EQ(HELPWINDOW.TOPICSTACKPTR()->ELEMENTS(), 0);
  });
  script.click(55, 22);  // Page Up
  script.then([] { EXPECT_EQ(screenRow(3, 9, 18), "T24 line 1"); });
  quit();
  run();
}

TEST_F(TutorialRun, ClickRightOfTheBackHeaderGoesBack) {
  install(tutorialSpec());
  script.key(TAB).key(ENTER);
  expectTopic(30);
  script.click(22, 2);
  expectTopic(24);
  quit();
  run();
}

TEST_F(TutorialRun, DecliningTheQuitQuestionBringsTheWindowBack) {
  install(tutorialSpec());
  script.key(F10);
  script.then([] { EXPECT_NE(screenRow(10).find("Quit?  Are you sure? (Y/n)"), std::string::npos); });
  script.type("n");
  script.then([] {
    EXPECT_EQ(HELPWINDOW.CURRENTTOPIC(), 24);
    EXPECT_EQ(THESPRITE.SOX, 38);
    EXPECT_EQ(THESPRITE.SOY, 10);
    EXPECT_EQ(screenRow(2, 8, 19), " ESC = Back ");
  });
  quit();
  run();
}

TEST_F(TutorialRun, AcceptingEndsOnTheClosingNoticeAfterAKey) {
  install(tutorialSpec());
  script.key(F10).type("y");
  script.then([] {
    EXPECT_EQ(screenRow(10, 1, 45), kClosingNotice[0]);
    EXPECT_EQ(screenRow(12, 1, 20), "Press any key . . . ");
  });
  script.key(ENTER);
  run();
  EXPECT_EQ(FATALERRORSTRING, "");
}

TEST_F(TutorialRun, ClosingNoticeUsesTheWholeScreenAfterAnExercise) {
  install(tutorialSpec());
  // Topic 12 writes its error text into the working area, columns 1-40.
  script.keys({F8, F8, F8, F2, ENTER});
  script.key(F10).type("y");
  script.then([] { EXPECT_EQ(screenRow(10, 1, 45), kClosingNotice[0]); });
  script.key(ENTER);
  run();
}

TEST_F(TutorialRun, ColonNotTopic65EndsOnTheIntegrityNotice) {
  install(tutorialSpec(66));
  script.then([] {
    EXPECT_EQ(screenRow(10), std::string(80, ' '));
    for (int i = 0; i < 9; ++i) {
      std::string line = kIntegrityNotice[i];
      EXPECT_EQ(screenRow(11 + i, 1, static_cast<int>(line.size())), line);
    }
  });
  script.key(ENTER);
  run();
  EXPECT_EQ(FATALERRORSTRING, "H");
}

TEST_F(TutorialRun, CorruptSignatureFailsTheWindowWithItsStatus) {
  std::ofstream(dir / "TAVRO2.OVL") << std::string(64, 'x');
  script.then([] { EXPECT_EQ(screenRow(10, 1, 25), "Help window failed.  8220"); });
  script.key(ENTER);
  run();
}

}  // namespace
}  // namespace tavro
