// What a shown topic looks like on the screen: text, highlights and
// cross-references, the topic header, the page indicator, the scroll bar, and
// how little a one-line scroll rewrites.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "help/support/window_fixture.h"

namespace tavro {
namespace {

using namespace testsupport;

std::string attrsOf(int row, int c1, int c2) { return screen().rowAttrs(row, c1, c2); }
std::string same(int n, uint8_t attr) { return std::string(n, static_cast<char>(attr)); }

const Bytes kExample = {0x53, 0x65, 0x65, 0x20, 0x04, 0x2A, 0x00, 0x05, 0x46, 0x69, 0x6C, 0x65,
                        0x73, 0x05, 0x2E, 0x0D, 0x01, 0x4E, 0x6F, 0x74, 0x65, 0x01, 0x00};

TEST_F(HelpWindowTest, ExampleTopicDrawsWithCrossReferenceAndHighlightColours) {
  HelpFileSpec spec;
  spec.topics.push_back({1, "Example", true, true, kExample});
  spec.topics.push_back({42, "Files", true, true, lines({"files"})});
  spec.index = {1, 42};
  open(spec);
  win.SETTOPIC(1);
  backend.then([&] {
    EXPECT_EQ(screenRow(3, 8, 20), " See Files.  ");
    EXPECT_EQ(attrsOf(3, 8, 20), same(5, kPlain) + same(5, kXref) + same(3, kPlain));
    EXPECT_EQ(screenRow(4, 8, 13), " Note ");
    EXPECT_EQ(attrsOf(4, 9, 13), same(4, kHighA) + same(1, kPlain));
    for (int row = 5; row <= 21; ++row) {
      EXPECT_EQ(screenRow(row, 8, 71), std::string(64, ' ')) << "row " << row;
      EXPECT_EQ(attrsOf(row, 8, 71), same(64, kPlain)) << "row " << row;
    }
    EXPECT_EQ(win.SHMAXBOTOFS, 16);
    EXPECT_EQ(win.SHINITBOTOFS, kNoLine);
    EXPECT_FALSE(win.SHLAST.isLine());
  });
  backend.key(ESCAPE);
  run();
}

TEST_F(HelpWindowTest, MonochromeDisplayUsesTheMonochromeAttributes) {
  backend.initial.color = false;
  backend.install();
  HelpFileSpec spec;
  spec.topics.push_back({1, "Example", true, true, kExample});
  open(spec);
  win.SETTOPIC(1);
  backend.then([&] {
    EXPECT_EQ(attrsOf(3, 8, 20), same(5, kPlainMono) + same(5, kXrefMono) + same(3, kPlainMono));
    EXPECT_EQ(attrsOf(4, 9, 13), same(4, kHighAMono) + same(1, kPlainMono));
  });
  backend.key(ESCAPE);
  run();
}

TEST_F(HelpWindowTest, HighlightThatStartsLeftOfTheViewColoursWhatIsVisible) {
  std::string line = "ab" + hiB(std::string(66, 'h')) + "tail";
  openTopic({line});
  win.SETTOPIC(1);
  // The line is 72 long: the view can move 12 columns right.
  backend.key(ENDKEY).then([&] {
    ASSERT_EQ(win.SHCURCOL, 12);
    EXPECT_EQ(screenRow(3, 9, 70), std::string(57, 'h') + "tail ");
    EXPECT_EQ(attrsOf(3, 9, 70), same(57, kHighB) + same(5, kPlain));
  });
  backend.key(ESCAPE);
  run();
}

TEST_F(HelpWindowTest, TopicNameInTheHeaderIsPaddedAndCut) {
  HelpFileSpec spec;
  spec.topics.push_back({1, "Short", true, true, lines({xref(2, "next")})});
  spec.topics.push_back({2, std::string(70, 'N'), true, true, lines({"long"})});
  spec.topics.push_back({3, "", true, true, lines({"nameless"})});
  spec.index = {1};
  open(spec);
  win.ADDTOPICHEADER(1, 60, HETC);
  win.SETTOPIC(1);
  backend.then([&] {
    std::string top = screenRow(2, 7, 72);
    EXPECT_NE(top.find(" Short "), std::string::npos) << top;
  });
  backend.key(ENTER).then([&] {
    std::string top = screenRow(2, 7, 72);
    // 60 cells at most, one blank on each side: 58 characters of the name.
    EXPECT_NE(top.find(" " + std::string(58, 'N') + " "), std::string::npos) << top;
    EXPECT_EQ(top.find(std::string(59, 'N')), std::string::npos) << top;
  });
  backend.key(ESCAPE);
  run();
  std::string s;
  win.HWCURTOPIC = 3;
  EXPECT_EQ(win.HWGETHEADERSTRING(s), 0);
  EXPECT_EQ(s, "");
}

struct IndicatorCase {
  const char* what;
  int lineCount;
  std::vector<uint16_t> keys;
  std::string text;  // bottom frame row, columns 53..71
};
std::ostream& operator<<(std::ostream& os, const IndicatorCase& c) { return os << c.what; }

class HelpWindowPageIndicator : public HelpWindowTest,
                                public ::testing::WithParamInterface<IndicatorCase> {};

TEST_P(HelpWindowPageIndicator, ShowsTheApplicableParts) {
  const IndicatorCase& c = GetParam();
  openTopic(numbered(c.lineCount));
  win.ADDMOREHELPHEADER(" Page Up/Page Down ", HEBR, "Page Up", "Page Down", "/", 2, 10, 9);
  win.SETTOPIC(1);
  for (uint16_t k : c.keys) backend.key(k);
  backend.then([&] { EXPECT_EQ(screenRow(22, 53, 71), c.text); });
  backend.key(ESCAPE);
  run();
}

const std::string kBottomBorder(19, '\xCD');

INSTANTIATE_TEST_SUITE_P(
    Places, HelpWindowPageIndicator,
    ::testing::Values(
        IndicatorCase{"text below only", 50, {}, "         Page Down "},
        IndicatorCase{"text above and below", 50, {PAGEDOWN}, " Page Up/Page Down "},
        IndicatorCase{"text above only", 50, {CTRLPAGEDOWN}, " Page Up           "},
        IndicatorCase{"one line scrolled", 50, {ctrlKey('z')}, " Page Up/Page Down "},
        IndicatorCase{"back at the top", 50, {PAGEDOWN, CTRLPAGEUP}, "         Page Down "},
        IndicatorCase{"topic that fits", 19, {}, kBottomBorder}));

// Every cell that differs between two screens, as "col,row" strings.
std::vector<std::string> changedCells(const VirtualScreen& before, const VirtualScreen& after) {
  std::vector<std::string> out;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      if (!(before.at(col, row) == after.at(col, row))) {
        out.push_back(std::to_string(col) + "," + std::to_string(row));
      }
    }
  }
  return out;
}

TEST_F(HelpWindowTest, OneLineScrollMovesTheInteriorAndDrawsOneRow) {
  openTopic(numbered(60));
  win.ADDMOREHELPHEADER(" Page Up/Page Down ", HEBR, "Page Up", "Page Down", "/", 2, 10, 9);
  win.HWFRAME.ADDCUSTOMSCROLLBAR(FRRR, 0, 2147483647L, 1, 1, 32, 219, testColors());
  win.SETTOPIC(1);
  VirtualScreen before;
  // Scroll once so that the page indicator already shows both parts, then
  // mark a cell: a redraw of the whole text would paint over it, a scroll
  // carries it up one row.
  backend.keys({CTRLEND, DOWNARROW}).then([&] {
    screen().put(30, 12, Cell{'#', 0x4F});
    before = screen();
  });
  backend.key(DOWNARROW).then([&] {
    const VirtualScreen& after = screen();
    for (const std::string& cell : changedCells(before, after)) {
      int col = std::stoi(cell.substr(0, cell.find(',')));
      int row = std::stoi(cell.substr(cell.find(',') + 1));
      bool interior = col >= 8 && col <= 71 && row >= 3 && row <= 21;
      bool slider = col == 72 && row >= 3 && row <= 21;
      EXPECT_TRUE(interior || slider) << "changed outside the text area: " << cell;
    }
    for (int row = 3; row <= 20; ++row) {
      if (row == 11) continue;
      EXPECT_EQ(after.rowText(row, 8, 71), before.rowText(row + 1, 8, 71)) << "row " << row;
    }
    EXPECT_EQ(after.at(30, 11).ch, '#');
    EXPECT_EQ(textRow(19), "line 21");
    EXPECT_EQ(textRow(1), "line 3");
  });
  backend.key(ESCAPE);
  run();
}

TEST_F(HelpWindowTest, VerticalSliderFollowsTheBottomLine) {
  openTopic(numbered(60));
  win.HWFRAME.ADDCUSTOMSCROLLBAR(FRRR, 0, 2147483647L, 1, 1, 32, 219, testColors());
  win.SETTOPIC(1);
  int atStart = 0;
  backend.then([&] { atStart = win.WFRAME.SLIDERCELL(0); });
  backend.key(PAGEDOWN).then([&] {
    EXPECT_GT(win.WFRAME.SLIDERCELL(0), atStart);
  });
  backend.key(CTRLPAGEDOWN).then([&] {
    EXPECT_GT(win.WFRAME.SLIDERCELL(0), atStart + 5);
  });
  backend.key(CTRLPAGEUP).then([&] { EXPECT_EQ(win.WFRAME.SLIDERCELL(0), atStart); });
  backend.key(ESCAPE);
  run();
  EXPECT_GT(atStart, 0);
}

}  // namespace
}  // namespace tavro
