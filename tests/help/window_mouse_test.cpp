// Left-button clicks in a shown topic: text, cross-references, the scroll
// bar's arrows and bar, the back hot spot and the other hot spots.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "help/support/window_fixture.h"

namespace tavro {
namespace {

using namespace testsupport;

// The frame is at columns 7..72 and rows 2..22; the bar on its right side
// has its arrows at rows 3 and 21.
constexpr int kBarCol = 72;
constexpr uint8_t kBack = HSREGION0, kIndexSpot = HSREGION1;

class HelpWindowMouseTest : public HelpWindowTest {
 protected:
  void SetUp() override {
    HelpWindowTest::SetUp();
    HELPCOMMANDS.CPOPTIONSON(CPENABLEMOUSE);
    HelpFileSpec spec;
    std::vector<std::string> one = numbered(60);
    one[1] = "see " + xref(2, "two") + " or the " + xref(0, "index");
    spec.topics.push_back({1, "One", true, true, lines(one)});
    spec.topics.push_back({2, "Two", true, true, lines({"second", "short"})});
    spec.index = {1, 2};
    open(spec);
    FRAME& topic = win.HWFRAME;
    topic.ADDHOTHEADER(HETL, kBack, 18);
    win.SETPREVTOPICHOTSPOT(kBack, FRTL);
    topic.ADDHOTHEADER(HEBL, kIndexSpot, 12);
    topic.ADDCUSTOMSCROLLBAR(FRRR, 0, 2147483647L, 1, 1, 32, 219, testColors());
  }
  // The screen cell of text column c on text row r.
  static int cellX(int c) { return kTextLeft + c - 1; }
  static int cellY(int r) { return kY1 + r - 1; }
};

TEST_F(HelpWindowMouseTest, ClickOnPlainTextPlacesTheCursorWhereAllowed) {
  win.SETTOPIC(1);
  backend.click(cellX(12), cellY(4)).then([&] {
    EXPECT_EQ(curRow(), 4);
    EXPECT_EQ(curCol(), 12);
  });
  // A pad column and the frame are not text places.
  backend.click(kX1, cellY(6)).then([&] { EXPECT_EQ(curRow(), 4); });
  backend.click(kX2, cellY(6)).then([&] { EXPECT_EQ(curRow(), 4); });
  backend.key(ESCAPE);
  run();
  EXPECT_EQ(win.GETLASTCOMMAND(), CCQUIT);
}

TEST_F(HelpWindowMouseTest, ClickBelowTheLastLineDoesNothing) {
  win.SETTOPIC(2);
  backend.click(cellX(3), cellY(2)).then([&] {
    EXPECT_EQ(curRow(), 2);
    EXPECT_EQ(curCol(), 3);
  });
  backend.click(cellX(5), cellY(3)).then([&] {
    EXPECT_EQ(curRow(), 2);
    EXPECT_EQ(curCol(), 3);
  });
  backend.key(ESCAPE);
  run();
}

TEST_F(HelpWindowMouseTest, FirstClickOnACrossReferencePlacesTheCursorTheSecondFollowsIt) {
  win.SETTOPIC(1);
  backend.click(cellX(6), cellY(2)).then([&] {
    EXPECT_EQ(win.CURRENTTOPIC(), 1);
    EXPECT_EQ(curCol(), 6);
    EXPECT_EQ(win.CURRENTXREFTOPIC(), 2);
  });
  backend.click(cellX(6), cellY(2)).then([&] {
    EXPECT_EQ(win.CURRENTTOPIC(), 2);
    EXPECT_EQ(textRow(1), "second");
    EXPECT_EQ(win.TOPICSTACKPTR()->ELEMENTS(), 1);
  });
  // The back hot spot: right of " ESC = Back ", still inside its 18 columns.
  backend.click(22, 2).then([&] {
    EXPECT_EQ(win.CURRENTTOPIC(), 1);
    EXPECT_EQ(curCol(), 6);
    EXPECT_EQ(curRow(), 2);
  });
  backend.key(ESCAPE);
  run();
  EXPECT_EQ(win.GETLASTCOMMAND(), CCQUIT);
}

TEST_F(HelpWindowMouseTest, SecondClickOnAReferenceToTopicZeroOpensTheIndex) {
  win.SETTOPIC(1);
  // "see two or the index": index at columns 16..20.
  backend.click(cellX(17), cellY(2)).click(cellX(17), cellY(2)).then([&] {
    EXPECT_EQ(win.HWFLAGS & HWHELPMODEACTIVE, 0);
  });
  backend.key(ALTF1).then([&] {
    EXPECT_EQ(win.CURRENTTOPIC(), 1);
    EXPECT_EQ(curCol(), 17);
  });
  backend.key(ESCAPE);
  run();
}

TEST_F(HelpWindowMouseTest, ArrowsScrollOneLineKeepingTheCursorOnItsLine) {
  win.SETTOPIC(1);
  backend.click(cellX(1), cellY(5));
  backend.click(kBarCol, 21).then([&] {
    EXPECT_EQ(textRow(1), "see two or the index");
    EXPECT_EQ(curRow(), 4);
  });
  backend.click(kBarCol, 3).then([&] {
    EXPECT_EQ(textRow(1), "line 1");
    EXPECT_EQ(curRow(), 5);
  });
  backend.click(kBarCol, 3).then([&] { EXPECT_EQ(textRow(1), "line 1"); });
  backend.key(ESCAPE);
  run();
}

TEST_F(HelpWindowMouseTest, ClickOnTheBarAtItsEnds) {
  win.SETTOPIC(1);
  backend.keys({PAGEDOWN, DOWNARROW});
  backend.click(kBarCol, 4).then([&] {
    EXPECT_EQ(textRow(1), "line 1");
    EXPECT_EQ(curRow(), 2);
  });
  backend.click(kBarCol, 20).then([&] {
    EXPECT_EQ(textRow(19), "line 60");
    EXPECT_EQ(textRow(1), "line 42");
  });
  backend.click(kBarCol, 4).then([&] { EXPECT_EQ(textRow(1), "line 1"); });
  backend.key(ESCAPE);
  run();
}

TEST_F(HelpWindowMouseTest, BackHotSpotWithAnEmptyHistoryStaysInTheWindow) {
  win.SETTOPIC(1);
  backend.key(DOWNARROW).click(10, 2).then([&] {
    EXPECT_EQ(win.CURRENTTOPIC(), 1);
    EXPECT_EQ(curRow(), 2);
  });
  backend.key(ESCAPE);
  run();
  EXPECT_EQ(win.GETLASTCOMMAND(), CCQUIT);
}

TEST_F(HelpWindowMouseTest, FrameOutsideEveryHotSpotDoesNothing) {
  win.SETTOPIC(1);
  backend.click(40, 22).click(7, 10).click(2, 24).then([&] {
    EXPECT_EQ(win.CURRENTTOPIC(), 1);
    EXPECT_EQ(win.TOPICSTACKPTR()->ELEMENTS(), 0);
  });
  backend.key(ESCAPE);
  run();
  EXPECT_EQ(win.GETLASTCOMMAND(), CCQUIT);
}

TEST_F(HelpWindowMouseTest, OtherHotSpotLeavesWithThePlacePushedTwice) {
  win.SETTOPIC(1);
  backend.keys({PAGEDOWN, DOWNARROW, RIGHTARROW}).click(12, 22);
  run();
  EXPECT_EQ(win.GETLASTCOMMAND(), CCMOUSESEL);
  auto* history = win.TOPICSTACKPTR();
  ASSERT_EQ(history->ELEMENTS(), 2);
  SHSTACKREC a, b;
  history->POPTAIL(a);
  history->POPTAIL(b);
  for (const SHSTACKREC& r : {a, b}) {
    EXPECT_EQ(r.STOPIC, 1);
    EXPECT_TRUE(r.FIRST.samePlace(win.SHFIRST));
    EXPECT_EQ(r.CURSX, 3);  // pad column, then text column 2
    EXPECT_EQ(r.CURSY, 2);
    EXPECT_EQ(r.HOROFS, 1);
  }
}

}  // namespace
}  // namespace tavro
