// Frames: border and header cells, hot spots and how a place is judged,
// shadows cut at the screen edge, scroll bars, copying and exchanging.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/script_backend.h"
#include "platform/tkwindow.h"
#include "platform/tk_fixture.h"

namespace tavro {
namespace {

COLORSET colors() {
  COLORSET c = tkColors();
  c.SCROLLBARCOLOR = 0x17;
  c.SCROLLBARMONO = 0x07;
  c.SLIDERCOLOR = 0x03;
  c.SLIDERMONO = 0x70;
  return c;
}

constexpr long kMaxRange = 2147483647;

// The tutorial's window: interior 8..71 x 3..21, frame 7..72 x 2..22, with
// its headers, hot spots (in the order it adds them), shadows and bar.
class TutorialFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    script.install();
    ASSERT_TRUE(w.INITCUSTOM(8, 3, 71, 21, colors(), WBORDERED | WCLEAR));
    FRAME& f = w.WFRAME;
    f.ADDHEADER(" Index ", HETC);
    f.ADDHEADER(" Page Up/Page Down ", HEBR);
    f.ADDHEADER(" ESC = Back ", HETL);
    f.ADDHEADER(" F1 = Index ", HEBL);
    f.ADDHEADER(" F10 = Quit ", HETR);
    f.ADDHOTHEADER(HETL, 7, 18);
    f.ADDHOTHEADER(HEBL, 8, 12);
    f.ADDHOTHEADER(HETR, 9, 12);
    f.ADDHOTREGION(FRBR, 10, -18, 0, 7, 1);
    f.ADDHOTREGION(FRBR, 11, -10, 0, 9, 1);
    f.ADDHOTREGION(FRTL, 12, 19, 0, 24, 1);
    f.ADDHOTREGION(FRTL, 13, 0, 1, 1, 19);
    f.ADDCUSTOMSHADOW(177, FRBB, 2, 1, w.WIDTH() + 2, 1, 7, 7);
    f.ADDCUSTOMSHADOW(177, FRRR, 1, 1, 2, w.HEIGHT() + 2, 7, 7);
    f.ADDCUSTOMSCROLLBAR(FRRR, 0, kMaxRange, 1, 1, ' ', 219, colors());
    ASSERT_EQ(f.GETLASTERROR(), 0);
    ASSERT_EQ(f.GETLASTHEADERINDEX(), 4);
    ASSERT_EQ(f.GETLASTHOTINDEX(), 6);
  }
  ScriptBackend script;
  STACKWINDOW w;
};

TEST_F(TutorialFrame, BorderAndHeadersLandOnTheirCells) {
  w.DRAW();
  const std::string tt(1, '\xCD');
  EXPECT_EQ(screenRow(2, 7, 7), "\xC9");
  EXPECT_EQ(screenRow(2, 72, 72), "\xBB");
  EXPECT_EQ(screenRow(22, 7, 7), "\xC8");
  EXPECT_EQ(screenRow(22, 72, 72), "\xBC");
  EXPECT_EQ(screenRow(2, 8, 19), " ESC = Back ");
  EXPECT_EQ(screenRow(2, 20, 21), tt + tt);
  EXPECT_EQ(screenRow(2, 35, 43), tt + " Index " + tt);  // (64 - 7) / 2 = 28 after column 7
  EXPECT_EQ(screenRow(2, 59, 72), tt + " F10 = Quit \xBB");
  EXPECT_EQ(screenRow(22, 7, 20), "\xC8 F1 = Index " + tt);
  EXPECT_EQ(screenRow(22, 52, 72), tt + " Page Up/Page Down \xBC");
  EXPECT_EQ(screenRow(10, 7, 7), "\xBA");
  EXPECT_EQ(screen().at(8, 2).attr, 0x30);
  EXPECT_EQ(screen().at(20, 2).attr, 0x13);
  EXPECT_EQ(screen().at(40, 10).attr, 0x1E) << "WCLEAR fills the interior in the text attribute";
}

TEST_F(TutorialFrame, DisabledAndChangedHeadersShowAtTheNextUpdate) {
  w.DRAW();
  w.WFRAME.DISABLEHEADER(2, true);
  w.WFRAME.CHANGEHEADERSTRING(0, " Topic name ");
  EXPECT_EQ(screenRow(2, 8, 19), " ESC = Back ") << "nothing is drawn before the update";
  w.WFRAME.UPDATEFRAME();
  EXPECT_EQ(screenRow(2, 8, 19), std::string(12, '\xCD'));
  EXPECT_EQ(screenRow(2, 34, 45), " Topic name ");
  EXPECT_EQ(screenRow(2, 33, 33), "\xCD");
  w.CHANGEHEADER(0, " Index ");  // replaced and drawn at once
  EXPECT_EQ(screenRow(2, 34, 44), "\xCD\xCD Index \xCD\xCD");
}

struct Probe {
  int x, y;
  FRAMECHARTYPE pos;
  uint8_t hot;
  long value = 0;
};
std::ostream& operator<<(std::ostream& os, const Probe& p) { return os << "(" << p.x << "," << p.y << ")"; }

TEST_F(TutorialFrame, PlacesAreJudgedByFrameCellHotSpotAndBar) {
  const Probe probes[] = {
      {7, 2, FRTL, HSNONE},      {8, 2, FRTT, 7},           {25, 2, FRTT, 7},
      {26, 2, FRTT, 12},         {49, 2, FRTT, 12},         {50, 2, FRTT, HSNONE},
      {59, 2, FRTT, HSNONE},     {60, 2, FRTT, 9},          {71, 2, FRTT, 9},
      {72, 2, FRTR, HSNONE},     {8, 22, FRBB, 8},          {19, 22, FRBB, 8},
      {20, 22, FRBB, HSNONE},    {53, 22, FRBB, HSNONE},    {54, 22, FRBB, 10},
      {60, 22, FRBB, 10},        {61, 22, FRBB, HSNONE},    {62, 22, FRBB, 11},
      {70, 22, FRBB, 11},        {71, 22, FRBB, HSNONE},    {72, 22, FRBR, HSNONE},
      {7, 3, FRLL, 13},          {7, 21, FRLL, 13},         {7, 22, FRBL, HSNONE},
      {72, 3, FRRR, HSDECV},     {72, 21, FRRR, HSINCV},    {72, 4, FRRR, HSBAR, 0},
      {72, 20, FRRR, HSBAR, kMaxRange},
      {40, 10, FRINSIDEACTIVE, HSNONE},                     {8, 3, FRINSIDEACTIVE, HSNONE},
      {6, 10, FROUTSIDEFRAME, HSNONE},                      {73, 10, FROUTSIDEFRAME, HSNONE},
      {40, 23, FROUTSIDEFRAME, HSNONE} /* the shadow is not the window */,
  };
  for (const Probe& p : probes) {
    w.EVALUATEPOS(p.x, p.y);
    FRAMECHARTYPE pos{};
    uint8_t hot = 0xEE;
    long value = -1;
    w.POSRESULTS(pos, hot, value);
    EXPECT_EQ(pos, p.pos) << p;
    EXPECT_EQ(hot, p.hot) << p;
    if (p.hot == HSBAR) {
      EXPECT_EQ(value, p.value) << p;
    }
  }
}

TEST_F(TutorialFrame, ClickEvaluationUsesTheMousePlace) {
  script.click(30, 2);
  ASSERT_EQ(READKEYORBUTTON(), MOUSELFT);
  w.EVALUATEMOUSEPOS();
  FRAMECHARTYPE pos{};
  uint8_t hot = 0;
  uint32_t value = 0;
  w.POSRESULTS(pos, hot, value);
  EXPECT_EQ(pos, FRTT);
  EXPECT_EQ(hot, 12);
}

TEST_F(TutorialFrame, SliderFollowsTheValueAndBarClicksGiveValuesBack) {
  w.DRAW();
  // Rows 3 and 21 are the arrows; the 17 cells 4..20 hold the slider.
  EXPECT_EQ(screenRow(3, 72, 72), "\x1E");
  EXPECT_EQ(screenRow(21, 72, 72), "\x1F");
  w.CHANGEALLSCROLLBARS(1, 1, 0, 160);
  struct Case {
    long value;
    int row;
  };
  for (Case c : {Case{0, 4}, Case{160, 20}, Case{80, 12}, Case{10, 5}, Case{-5, 4}, Case{999, 20}}) {
    w.DRAWALLSLIDERS(1, c.value);
    EXPECT_EQ(w.WFRAME.SLIDERCELL(0), c.row) << c.value;
    for (int row = 4; row <= 20; ++row) {
      EXPECT_EQ(screen().at(72, row).ch, row == c.row ? ' ' : 219) << c.value << " row " << row;
    }
    EXPECT_EQ(screen().at(72, c.row).attr, 0x03);
  }
  // A click on any bar cell gives a value whose slider sits on that cell.
  for (int row = 4; row <= 20; ++row) {
    w.EVALUATEPOS(72, row);
    FRAMECHARTYPE pos{};
    uint8_t hot = 0;
    long value = 0;
    w.POSRESULTS(pos, hot, value);
    ASSERT_EQ(hot, HSBAR);
    w.DRAWALLSLIDERS(1, value);
    EXPECT_EQ(w.WFRAME.SLIDERCELL(0), row) << "value " << value;
  }
}

TEST_F(TutorialFrame, AReversedRangePutsTheSliderFirstAndClicksGiveItsLowEnd) {
  w.CHANGEALLSCROLLBARS(1, 1, 65535, 0);  // a topic that fits its window
  w.DRAWALLSLIDERS(1, 0);
  EXPECT_EQ(w.WFRAME.SLIDERCELL(0), 4);
  w.EVALUATEPOS(72, 15);
  FRAMECHARTYPE pos{};
  uint8_t hot = 0;
  long value = 0;
  w.POSRESULTS(pos, hot, value);
  EXPECT_EQ(value, 65535);
}

TEST_F(TutorialFrame, ExchangedFramesTakeEverythingAlong) {
  FRAME other;
  ASSERT_TRUE(other.FRINITFROM(w.WFRAME));
  other.CHANGEHEADERSTRING(0, " Topic ");
  other.ADDHOTREGION(FRTL, 16, 30, 10, 1, 1);  // inside the window
  w.DRAW();
  std::swap(w.WFRAME, other);
  w.WFRAME.UPDATEFRAME();
  EXPECT_EQ(screenRow(2, 36, 42), " Topic ");
  w.EVALUATEPOS(37, 12);
  FRAMECHARTYPE pos{};
  uint8_t hot = 0;
  long value = 0;
  w.POSRESULTS(pos, hot, value);
  EXPECT_EQ(pos, FRINSIDEACTIVE);
  EXPECT_EQ(hot, 16);
  swap(w.WFRAME, other);
  w.EVALUATEPOS(37, 12);
  w.POSRESULTS(pos, hot, value);
  EXPECT_EQ(hot, HSNONE);
  EXPECT_EQ(other.HEADERSTRING(0), " Topic ");
}

class FrameEdge : public ::testing::Test {
 protected:
  void SetUp() override { script.install(); }
  ScriptBackend script;
};

TEST_F(FrameEdge, ShadowsAreCutAtTheScreenEdgeAndNothingWraps) {
  for (int row = 1; row <= 25; ++row) FASTFILL(80, '.', row, 1, 0x02);
  STACKWINDOW w;
  // Frame 60..79 x 20..24: the shadows would reach column 81 and row 25.
  ASSERT_TRUE(w.INITCUSTOM(61, 21, 78, 23, colors(), WBORDERED));
  w.WFRAME.ADDCUSTOMSHADOW(176, FRBB, 2, 1, w.WIDTH() + 2, 1, 0x08, 0x07);
  w.WFRAME.ADDCUSTOMSHADOW(176, FRRR, 1, 1, 2, w.HEIGHT() + 2, 0x08, 0x07);
  VirtualScreen before = screen();
  w.DRAW();
  // The bottom shadow starts two columns right of the frame's left column.
  EXPECT_EQ(screenRow(25, 60, 80), ".." + std::string(19, '\xB0'));
  EXPECT_EQ(screenRow(20, 80, 80), ".") << "the right shadow starts one row below the frame's top";
  for (int row = 21; row <= 25; ++row) EXPECT_EQ(screenRow(row, 80, 80), "\xB0") << row;
  EXPECT_EQ(screen().at(80, 22).attr, 0x08);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(screenRow(row, 1, 1), ".") << "no wrap into column 1";
  w.ERASE();
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) ASSERT_EQ(screen().at(col, row), before.at(col, row)) << col << "," << row;
  }
}

TEST_F(FrameEdge, ErasingShadowsKeepsWhatWasDrawnOverThem) {
  FRAME f;
  f.INIT(10, 5, 20, 10, colors());
  f.ADDCUSTOMSHADOW(177, FRBB, 2, 1, 11, 1, 0x07, 0x07);
  FASTFILL(30, 'x', 11, 1, 0x04);
  f.DRAWSHADOWS();
  EXPECT_EQ(screenRow(11, 11, 23), "x\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1x");
  f.DRAWSHADOWS();  // drawn again: the saved cells stay the original ones
  FASTWRITE("OK", 11, 15, 0x4F);
  f.ERASESHADOWS();
  EXPECT_EQ(screenRow(11, 11, 23), "xxxxOKxxxxxxx");
  EXPECT_EQ(screen().at(15, 11).attr, 0x4F);
  EXPECT_EQ(screen().at(14, 11).attr, 0x04);
  EXPECT_FALSE(f.SHADOWSSHOWN());
}

TEST_F(FrameEdge, HeadersAreCutToTheSideAndRoomRunsOut) {
  FRAME f;
  f.INIT(1, 1, 8, 4, colors());
  f.ADDHEADER("0123456789", HETR);
  f.DRAW();
  EXPECT_EQ(screenRow(1, 1, 8), "\xC9" "012345\xBB");
  for (std::size_t i = 1; i < MAXHEADERS; ++i) f.ADDHEADER("", HEBC);
  EXPECT_EQ(f.GETLASTERROR(), 0);
  f.ADDHEADER("one too many", HEBC);
  EXPECT_EQ(f.GETLASTERROR(), ECOUTOFMEMORY);
  EXPECT_EQ(f.HEADERCOUNT(), MAXHEADERS);
  f.DISABLEHEADER(200, true);
  EXPECT_EQ(f.GETLASTERROR(), EPNONFATAL + ECBADPARAM);
}

TEST_F(FrameEdge, HorizontalBarsUseLeftAndRightArrows) {
  STACKWINDOW w;
  ASSERT_TRUE(w.INITCUSTOM(11, 6, 30, 10, colors(), WBORDERED));
  w.WFRAME.ADDCUSTOMSCROLLBAR(FRBB, 1, 10, 1, 1, ' ', 0xB1, colors());
  w.DRAW();
  w.DRAWALLSLIDERS(10, 0);
  // Bottom side 10..31: arrows at 11 and 30, 18 bar cells 12..29.
  EXPECT_EQ(screenRow(11, 10, 12), "\xC8\x11\xB1");
  EXPECT_EQ(screenRow(11, 28, 31), "\xB1 \x10\xBC");
  w.EVALUATEPOS(11, 11);
  FRAMECHARTYPE pos{};
  uint8_t hot = 0;
  long value = 0;
  w.POSRESULTS(pos, hot, value);
  EXPECT_EQ(hot, HSDECH);
  w.EVALUATEPOS(30, 11);
  w.POSRESULTS(pos, hot, value);
  EXPECT_EQ(hot, HSINCH);
  w.EVALUATEPOS(12, 11);
  w.POSRESULTS(pos, hot, value);
  EXPECT_EQ(hot, HSBAR);
  EXPECT_EQ(value, 1);
}

TEST_F(FrameEdge, AHotCornerReportsSpotWithItsPosition) {
  FRAME f;
  f.INIT(10, 5, 20, 10, colors());
  f.ADDHOTSPOT(FRTR);
  f.ADDHOTSPOT(FRTT);  // not a corner: refused
  EXPECT_EQ(f.GETLASTERROR(), EPNONFATAL + ECBADPARAM);
  EXPECT_EQ(f.HOTSPOTCOUNT(), 1);
  const FRAMEPOS hit = f.EVALUATE(20, 5);
  EXPECT_EQ(hit.pos, FRTR);
  EXPECT_EQ(hit.hotCode, HSSPOT);
  EXPECT_EQ(f.EVALUATE(10, 5).hotCode, HSNONE);
}

}  // namespace
}  // namespace tavro
