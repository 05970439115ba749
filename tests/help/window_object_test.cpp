// Building and destroying the help window, its options, its two modes and
// the index items.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "help/support/window_fixture.h"
#include "platform/tkheap.h"

namespace tavro {
namespace {

using namespace testsupport;

HelpFileSpec twoTopics() {
  HelpFileSpec spec;
  spec.topics.push_back({1, "Alpha", true, true, lines(numbered(3))});
  spec.topics.push_back({2, "Beta", false, true, lines({"beta"})});
  spec.index = {2, 1};
  spec.windowWidth = 40;
  return spec;
}

struct BadFileCase {
  const char* what;
  Bytes bytes;  // empty: no file at all
  uint16_t status;
};
std::ostream& operator<<(std::ostream& os, const BadFileCase& c) { return os << c.what; }

class HelpWindowBadFile : public HelpWindowTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(HelpWindowBadFile, FailsConstructionAndReleasesEverything) {
  const BadFileCase& c = GetParam();
  // One name per process: ctest runs the cases side by side.
  std::string name = (std::filesystem::path(::testing::TempDir()) /
                      ("hwbad" + std::to_string(::getpid()) + ".ovl"))
                         .string();
  std::filesystem::remove(name);
  if (!c.bytes.empty()) {
    std::ofstream f(name, std::ios::binary);
    f.write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
  }
  const std::size_t heapBefore = heapInUse();
  INITSTATUS = 0;
  EXPECT_FALSE(win.INITCUSTOM(kX1, kY1, kX2, kY2, testColors(), WBORDERED | WCLEAR, name,
                              PICKSNAKING));
  EXPECT_EQ(INITSTATUS, c.status);
  EXPECT_EQ(win.HWFLAGS & HWHELPFILEOPEN, 0);
  EXPECT_EQ(heapInUse(), heapBefore);
  win.DONE();  // a failed window can be destroyed again
  EXPECT_EQ(heapInUse(), heapBefore);
}

Bytes badSignature() {
  Bytes b = buildHelpFile(twoTopics());
  b[3] = '2';
  return b;
}

INSTANTIATE_TEST_SUITE_P(Files, HelpWindowBadFile,
                         ::testing::Values(BadFileCase{"missing", {}, 2},
                                           BadFileCase{"shorter than a header", Bytes(20, 0), 100},
                                           BadFileCase{"wrong signature", badSignature(), 8220}));

TEST_F(HelpWindowTest, ConstructionSetsFlagsAndDoneReleasesEverything) {
  INITPICKCOMMANDS();  // the pick lists' shared key table, built on first use
  const std::size_t heapBefore = heapInUse();
  open(twoTopics());
  EXPECT_EQ(win.HWFLAGS, DEFHELPOPTIONS | HWHELPFILEOPEN | HWPICKLISTINIT | HWHELPFRAMEINIT);
  EXPECT_EQ(win.CURRENTTOPIC(), 0);
  EXPECT_EQ(win.TOPICSTACKPTR()->ELEMENTS(), 0);
  EXPECT_EQ(win.HWTOPICHDR, 0xFF);
  EXPECT_EQ(win.HWMOREREC.HDRNUM, 0xFF);
  EXPECT_EQ(win.HWCURSOR, CUNORMAL);
  EXPECT_FALSE(win.helpFile().namesLoaded());
  EXPECT_GT(heapInUse(), heapBefore);
  win.DONE();
  EXPECT_EQ(heapInUse(), heapBefore);
}

TEST_F(HelpWindowTest, ShortOfMemoryAtAnyStepFailsWithEightAndLeavesNothing) {
  INITPICKCOMMANDS();
  path = writeHelpFile(twoTopics());
  const std::size_t base = heapInUse();
  ASSERT_TRUE(win.INITCUSTOM(kX1, kY1, kX2, kY2, testColors(), WBORDERED, path, PICKSNAKING));
  const std::size_t needed = heapInUse() - base;
  win.DONE();
  ASSERT_EQ(heapInUse(), base);
  for (std::size_t room = 0; room < needed; ++room) {
    setHeapBudget(base + room);
    INITSTATUS = 0;
    EXPECT_FALSE(win.INITCUSTOM(kX1, kY1, kX2, kY2, testColors(), WBORDERED, path, PICKSNAKING))
        << room << " bytes";
    EXPECT_EQ(INITSTATUS, ECOUTOFMEMORY) << room << " bytes";
    EXPECT_EQ(heapInUse(), base) << room << " bytes";
    win.DONE();
  }
  resetHeapBudget();
  EXPECT_TRUE(win.INITCUSTOM(kX1, kY1, kX2, kY2, testColors(), WBORDERED, path, PICKSNAKING));
}

TEST_F(HelpWindowTest, RightEdgeFollowsTheFileWhenLeftOpen) {
  path = writeHelpFile(twoTopics());
  ASSERT_TRUE(win.INITCUSTOM(kX1, kY1, 0, kY2, testColors(), WBORDERED, path, PICKSNAKING));
  EXPECT_EQ(win.WXH, kX1 + 40 + 2 - 1);
  win.DONE();
  HelpFileSpec wide = twoTopics();
  wide.windowWidth = 90;
  path = writeHelpFile(wide);
  ASSERT_TRUE(win.INITCUSTOM(kX1, kY1, 0, kY2, testColors(), WBORDERED, path, PICKSNAKING));
  EXPECT_EQ(win.WXH, 79);
}

TEST_F(HelpWindowTest, ModeSwitchExchangesFramesAndCursorsWithoutDrawingOffScreen) {
  open(twoTopics());
  win.WFRAME.ADDHEADER(" Index ", HETC);
  win.ADDTOPICHEADER(1, 60, HETC);
  const uint8_t indexHeaders = win.WFRAME.HEADERCOUNT();
  const uint8_t topicHeaders = win.HWFRAME.HEADERCOUNT();
  const VirtualScreen before = screen();
  win.HWSETHELPMODE(true);
  EXPECT_EQ(win.WFRAME.HEADERCOUNT(), topicHeaders);
  EXPECT_EQ(win.HWFRAME.HEADERCOUNT(), indexHeaders);
  EXPECT_EQ(win.WCURSOR, CUNORMAL);
  EXPECT_EQ(win.WCURSORX, kTextLeft);
  EXPECT_EQ(win.WCURSORY, kY1);
  EXPECT_EQ(win.HWFLAGS & HWMODECHANGEPENDING, 0);
  win.HWSETHELPMODE(true);  // already in topic mode: nothing changes
  EXPECT_EQ(win.WFRAME.HEADERCOUNT(), topicHeaders);
  win.HWSETHELPMODE(false);
  EXPECT_EQ(win.WFRAME.HEADERCOUNT(), indexHeaders);
  for (int row = 1; row <= kScreenRows; ++row) {
    EXPECT_EQ(screen().rowText(row), before.rowText(row)) << "row " << row;
  }
}

TEST_F(HelpWindowTest, IndexItemsArePaddedForDisplayOnly) {
  open(twoTopics());
  ASSERT_EQ(win.HWLOADTOPICNAMES(), 0);
  uint8_t type = 0;
  std::string s = "unchanged";
  win.ITEMSTRING(1, PKDISPLAY, type, s);
  EXPECT_EQ(s, " Beta ");
  win.ITEMSTRING(2, PKSEARCH, type, s);
  EXPECT_EQ(s, "Alpha");
  s = "unchanged";
  win.ITEMSTRING(2, PKGETTYPE, type, s);
  EXPECT_EQ(s, "unchanged");
  win.HWFREETOPICNAMES();
}

TEST_F(HelpWindowTest, FindTopicMatchesSearchableNamesOnly) {
  open(twoTopics());
  EXPECT_EQ(win.FINDTOPIC("alpha", DEFAULTTOPICMATCH), 1);
  EXPECT_EQ(win.FINDTOPIC("beta", DEFAULTTOPICMATCH), 0);
  EXPECT_EQ(win.FINDTOPIC("alph", DEFAULTTOPICMATCH), 0);
  EXPECT_FALSE(win.helpFile().namesLoaded());
  EXPECT_TRUE(errors().empty());
}

TEST_F(HelpWindowTest, SetTopicOutOfRangeIsReportedAndChangesNothing) {
  open(twoTopics());
  win.SETTOPIC(1);
  win.SETTOPIC(3);
  EXPECT_EQ(errors(), std::vector<uint16_t>{18221});
  EXPECT_EQ(win.TOPICSTACKPTR()->ELEMENTS(), 1);
  win.SETTOPIC(0);
  EXPECT_EQ(win.TOPICSTACKPTR()->ELEMENTS(), 2);
}

TEST_F(HelpWindowTest, HeaderAndPageIndicatorFailuresAreReported) {
  open(twoTopics());
  win.ADDMOREHELPHEADER(" Page Up/Page Down ", HEBR, "Page Up", "Page Down", "/", 0, 10, 9);
  EXPECT_EQ(errors(), std::vector<uint16_t>{18501});
  EXPECT_EQ(win.HWMOREREC.HDRNUM, 0xFF);
  errors().clear();
  for (std::size_t i = win.HWFRAME.HEADERCOUNT(); i < MAXHEADERS; ++i) win.HWFRAME.ADDHEADER("", HETL);
  win.ADDTOPICHEADER(1, 60, HETC);
  EXPECT_EQ(errors(), std::vector<uint16_t>{8});
  EXPECT_EQ(win.HWTOPICHDR, 0xFF);
}

}  // namespace
}  // namespace tavro
