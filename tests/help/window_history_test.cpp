// The topic history, resuming where the user left, the topic index opened
// from a topic, and topics that cannot be loaded.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "help/support/window_fixture.h"

namespace tavro {
namespace {

using namespace testsupport;

// Topics 1..n; topic k starts with a cross-reference to topic k + 1.
HelpFileSpec chain(int n) {
  HelpFileSpec spec;
  for (int k = 1; k <= n; ++k) {
    spec.topics.push_back(
        {static_cast<uint16_t>(k), "T" + std::to_string(k), true, true,
         lines({xref(static_cast<uint16_t>(k + 1), "next"), "topic " + std::to_string(k)})});
  }
  spec.index = {1};
  return spec;
}

TEST_F(HelpWindowTest, TwentyTopicsFollowedThenNineteenBacks) {
  open(chain(21));
  win.SETTOPIC(1);
  for (int i = 0; i < 20; ++i) backend.key(ENTER);
  backend.then([&] {
    EXPECT_EQ(win.CURRENTTOPIC(), 21);
    EXPECT_EQ(textRow(2), "topic 21");
    EXPECT_EQ(win.TOPICSTACKPTR()->ELEMENTS(), 19);
  });
  for (int back = 1; back <= 19; ++back) {
    backend.key(ALTF1).then([this, back] {
      EXPECT_EQ(win.CURRENTTOPIC(), 21 - back) << "after back " << back;
    });
  }
  // The oldest place was dropped: back now does nothing.
  backend.key(ALTF1).then([&] {
    EXPECT_EQ(win.CURRENTTOPIC(), 2);
    EXPECT_EQ(textRow(2), "topic 2");
    EXPECT_EQ(win.TOPICSTACKPTR()->ELEMENTS(), 0);
  });
  backend.key(ESCAPE);
  run();
}

TEST_F(HelpWindowTest, BackOnTheFirstTopicDoesNothing) {
  open(chain(3));
  win.SETTOPIC(1);
  backend.keys({DOWNARROW, ALTF1}).then([&] {
    EXPECT_EQ(win.CURRENTTOPIC(), 1);
    EXPECT_EQ(curRow(), 2);
  });
  backend.key(ESCAPE);
  run();
  EXPECT_EQ(win.GETLASTCOMMAND(), CCQUIT);
}

TEST_F(HelpWindowTest, QuitAndRunAgainResumesAtTheSamePlace) {
  std::vector<std::string> t = numbered(50);
  t[20] = std::string(70, 'x');
  openTopic(t);
  win.SETTOPIC(1);
  backend.keys({PAGEDOWN, DOWNARROW, DOWNARROW, ENDKEY, LEFTARROW, ESCAPE});
  run();
  ASSERT_EQ(win.GETLASTCOMMAND(), CCQUIT);
  const SHLINEREC first = win.SHFIRST;
  const int16_t curCol = win.SHCURCOL;
  const int x = win.WCURSORX, y = win.WCURSORY;
  EXPECT_EQ(curCol, 10);
  EXPECT_EQ(win.TOPICSTACKPTR()->ELEMENTS(), 1);

  // Something else covers the text meanwhile; the next run redraws it.
  FASTFILL(64, '?', 10, 8, 0x07);
  backend.then([&] {
    EXPECT_TRUE(win.SHFIRST.samePlace(first));
    EXPECT_EQ(win.SHCURCOL, curCol);
    EXPECT_EQ(win.WCURSORX, x);
    EXPECT_EQ(win.WCURSORY, y);
    EXPECT_EQ(backend.cursor.col, x);
    EXPECT_EQ(backend.cursor.row, y);
    // Scrolled nine columns: the short lines show nothing.
    EXPECT_EQ(textRow(1), "");
    EXPECT_EQ(textRow(3), std::string(61, 'x'));
    EXPECT_EQ(screenRow(10, 8, 71), std::string(64, ' '));
    EXPECT_EQ(win.TOPICSTACKPTR()->ELEMENTS(), 0);
  });
  backend.key(ESCAPE);
  run();
}

class HelpWindowIndexTest : public HelpWindowTest {
 protected:
  void SetUp() override {
    HelpWindowTest::SetUp();
    // The tutorial's keys: Esc goes back, F10 quits.
    HELPCOMMANDS.ADDCOMMAND(CCPREVTOPIC, 1, ESCAPE, 0);
    HELPCOMMANDS.ADDCOMMAND(CCQUIT, 1, F10, 0);
    HelpFileSpec spec;
    spec.topics.push_back({1, "One", true, true, lines(numbered(40, "one "))});
    spec.topics.push_back({2, "Two", true, true, lines({"second topic"})});
    spec.topics.push_back({3, "Three", true, true, lines({"third " + xref(0, "index")})});
    spec.index = {1, 2, 3};
    open(spec);
    win.WFRAME.ADDHEADER(" Index ", HETC);
    win.ADDTOPICHEADER(1, 60, HETC);
  }
  bool inIndexMode() const { return (win.HWFLAGS & HWHELPMODEACTIVE) == 0; }
  std::string topFrame() const { return screenRow(2, 7, 72); }
};

TEST_F(HelpWindowIndexTest, EscInTheIndexReturnsToTheSamePlace) {
  win.SETTOPIC(1);
  backend.keys({PAGEDOWN, DOWNARROW, RIGHTARROW, F1}).then([&] {
    EXPECT_TRUE(inIndexMode());
    EXPECT_NE(topFrame().find(" Index "), std::string::npos) << topFrame();
    EXPECT_NE(screenRow(3, 8, 71).find("One"), std::string::npos);
    EXPECT_NE(screenRow(4, 8, 71).find("Two"), std::string::npos);
    EXPECT_NE(screenRow(5, 8, 71).find("Three"), std::string::npos);
  });
  backend.key(ESCAPE).then([&] {
    EXPECT_FALSE(inIndexMode());
    EXPECT_EQ(win.CURRENTTOPIC(), 1);
    EXPECT_EQ(textRow(1), "one 19");
    EXPECT_EQ(curRow(), 2);
    EXPECT_EQ(curCol(), 2);
    EXPECT_NE(topFrame().find(" One "), std::string::npos) << topFrame();
    EXPECT_EQ(topFrame().find(" Index "), std::string::npos) << topFrame();
    EXPECT_EQ(win.TOPICSTACKPTR()->ELEMENTS(), 0);
  });
  backend.key(F10);
  run();
  EXPECT_EQ(win.GETLASTCOMMAND(), CCQUIT);
}

TEST_F(HelpWindowIndexTest, ChoiceInTheIndexShowsThatTopicAndBackReturns) {
  win.SETTOPIC(1);
  backend.keys({PAGEDOWN, F1, DOWNARROW, ENTER}).then([&] {
    EXPECT_FALSE(inIndexMode());
    EXPECT_EQ(win.CURRENTTOPIC(), 2);
    EXPECT_EQ(win.GETTOPICCHOICE(), 2);
    EXPECT_EQ(textRow(1), "second topic");
    EXPECT_EQ(curRow(), 1);
  });
  backend.key(ESCAPE).then([&] {
    EXPECT_EQ(win.CURRENTTOPIC(), 1);
    EXPECT_EQ(textRow(1), "one 19");
  });
  backend.key(F10);
  run();
}

TEST_F(HelpWindowIndexTest, CrossReferenceToTopicZeroOpensTheIndex) {
  win.SETTOPIC(3);
  backend.keys({TAB, ENTER}).then([&] { EXPECT_TRUE(inIndexMode()); });
  backend.keys({DOWNARROW, ENTER}).then([&] { EXPECT_EQ(win.CURRENTTOPIC(), 2); });
  backend.key(F10);
  run();
}

TEST_F(HelpWindowIndexTest, QuitFromTheIndexKeepsThePlaceForTheNextRun) {
  win.SETTOPIC(1);
  backend.keys({PAGEDOWN, F1, F10});
  run();
  EXPECT_EQ(win.GETLASTCOMMAND(), CCQUIT);
  EXPECT_TRUE(inIndexMode());
  EXPECT_EQ(win.CURRENTTOPIC(), 0);
  ASSERT_EQ(win.TOPICSTACKPTR()->ELEMENTS(), 1);
  backend.then([&] {
    EXPECT_FALSE(inIndexMode());
    EXPECT_EQ(win.CURRENTTOPIC(), 1);
    EXPECT_EQ(textRow(1), "one 19");
  });
  backend.key(F10);
  run();
}

TEST_F(HelpWindowIndexTest, RunWithAnEmptyHistoryShowsTheIndex) {
  win.SETTOPIC(4);  // above the highest topic: reported, nothing pushed
  EXPECT_EQ(errors(), std::vector<uint16_t>{18221});
  EXPECT_EQ(win.TOPICSTACKPTR()->ELEMENTS(), 0);
  backend.then([&] { EXPECT_TRUE(inIndexMode()); });
  backend.keys({DOWNARROW, DOWNARROW, ENTER});
  run();
  EXPECT_EQ(win.GETLASTCOMMAND(), CCSELECT);
  EXPECT_EQ(win.GETTOPICCHOICE(), 3);
}

TEST_F(HelpWindowIndexTest, QuitInTheIndexKeepsTheOldChoice) {
  win.SETTOPIC(0);
  backend.keys({DOWNARROW, ENTER});
  run();
  ASSERT_EQ(win.GETTOPICCHOICE(), 2);
  win.SETTOPIC(0);
  backend.keys({DOWNARROW, F10});
  run();
  EXPECT_EQ(win.GETLASTCOMMAND(), CCQUIT);
  EXPECT_EQ(win.GETTOPICCHOICE(), 2);
}

struct BadTargetCase {
  const char* what;
  uint16_t target;
  bool hasText;  // of topic 2
};
std::ostream& operator<<(std::ostream& os, const BadTargetCase& c) { return os << c.what; }

class HelpWindowLoadError : public HelpWindowTest,
                            public ::testing::WithParamInterface<BadTargetCase> {};

TEST_P(HelpWindowLoadError, IsReportedAndTheNextRunShowsThePlaceLeft) {
  const BadTargetCase& c = GetParam();
  HelpFileSpec spec;
  spec.topics.push_back({1, "One", true, true, lines({"first", "go " + xref(c.target, "there")})});
  spec.topics.push_back({2, "Two", true, c.hasText, lines({"second"})});
  spec.index = {1};
  open(spec);
  win.SETTOPIC(1);
  backend.keys({TAB, ENTER});
  run();
  EXPECT_EQ(errors(), std::vector<uint16_t>{18221});
  EXPECT_EQ(win.GETLASTCOMMAND(), CCNONE);
  EXPECT_EQ(win.CURRENTTOPIC(), 1);
  EXPECT_EQ(win.HWPRVTOPIC, 0);
  ASSERT_EQ(win.TOPICSTACKPTR()->ELEMENTS(), 1);

  backend.then([&] {
    EXPECT_EQ(win.CURRENTTOPIC(), 1);
    EXPECT_EQ(textRow(1), "first");
    EXPECT_EQ(textRow(2), "go there");
    EXPECT_EQ(curRow(), 2);
    EXPECT_EQ(curCol(), 4);
  });
  backend.key(ESCAPE);
  run();
  EXPECT_EQ(win.GETLASTCOMMAND(), CCQUIT);
  EXPECT_EQ(errors().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Targets, HelpWindowLoadError,
                         ::testing::Values(BadTargetCase{"topic without text", 2, false},
                                           BadTargetCase{"topic above the highest", 3, true},
                                           BadTargetCase{"no topic at all", 0xFFFF, true}));

TEST_F(HelpWindowTest, IndexKeyDoesNothingWithoutIndexTopics) {
  HelpFileSpec spec;
  spec.topics.push_back({1, "One", true, true, lines(numbered(3))});
  open(spec);
  EXPECT_EQ(win.HWFLAGS & HWPICKINDEX, 0);
  win.SETTOPIC(1);
  backend.keys({DOWNARROW, F1}).then([&] {
    EXPECT_NE(win.HWFLAGS & HWHELPMODEACTIVE, 0);
    EXPECT_EQ(curRow(), 2);
  });
  backend.key(ESCAPE);
  run();
  EXPECT_EQ(win.GETLASTCOMMAND(), CCQUIT);
}

}  // namespace
}  // namespace tavro
