// Windows: construction limits, byte-for-byte save and restore, kept
// contents, explosions on the virtual clock, scrolling the interior, the
// window stack, writing brackets and the error notice.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/script_backend.h"
#include "platform/tkheap.h"
#include "platform/tkwindow.h"
#include "platform/tk_fixture.h"

namespace tavro {
namespace {

COLORSET colors() { return tkColors(); }

// Every cell different in character or attribute from its neighbours.
void fillPattern() {
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      screen().put(col, row, {static_cast<uint8_t>('A' + (col * 7 + row) % 50),
                              static_cast<uint8_t>((col + row * 3) % 256)});
    }
  }
}

// The first cell where two screens differ, or "" when they are equal.
std::string firstDifference(const VirtualScreen& a, const VirtualScreen& b) {
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      if (!(a.at(col, row) == b.at(col, row))) return std::to_string(col) + "," + std::to_string(row);
    }
  }
  return "";
}

void addShadows(RAWWINDOW& w) {
  w.WFRAME.ADDCUSTOMSHADOW(176, FRBB, 2, 1, w.WIDTH() + 2, 1, 0x07, 0x07);
  w.WFRAME.ADDCUSTOMSHADOW(176, FRRR, 1, 1, 2, w.HEIGHT() + 2, 0x07, 0x07);
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    script.install();
    DEFAULTERRORPROC = TKERRORPROC;
  }
  ScriptBackend script;
};

struct Corners {
  int x1, y1, x2, y2;
  uint32_t options;
  uint16_t status;  // 0: accepted
};
std::ostream& operator<<(std::ostream& os, const Corners& c) {
  return os << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2 << " opt " << c.options;
}

TEST_F(WindowTest, FramesThatLeaveTheScreenFailWith8100) {
  const Corners cases[] = {
      {2, 2, 79, 24, WBORDERED, 0},          {1, 2, 79, 24, WBORDERED, 8100},
      {2, 1, 79, 24, WBORDERED, 8100},       {2, 2, 80, 24, WBORDERED, 8100},
      {2, 2, 79, 25, WBORDERED, 8100},       {1, 1, 80, 25, 0, 0},
      {1, 1, 81, 25, 0, 8100},               {0, 1, 80, 25, 0, 8100},
      {30, 10, 20, 12, WBORDERED, ECBADPARAM},
  };
  for (const Corners& c : cases) {
    STACKWINDOW w;
    INITSTATUS = 0;
    const bool ok = w.INITCUSTOM(c.x1, c.y1, c.x2, c.y2, colors(), c.options);
    EXPECT_EQ(ok, c.status == 0) << c;
    if (!ok) {
      EXPECT_EQ(INITSTATUS, c.status) << c;
    }
    w.DONE();
  }
}

TEST_F(WindowTest, AnUnframedFullScreenWindowThatIsNeverDrawnChangesNothing) {
  fillPattern();
  const VirtualScreen before = screen();
  STACKWINDOW w;
  ASSERT_TRUE(w.INITCUSTOM(1, 1, 80, 25, colors(), 0));
  EXPECT_FALSE(w.ACTIVATEWRITE());
  FASTWRITE("xy", 5, 5, 0x4F);  // direct writes still reach the screen
  w.DEACTIVATEWRITE();
  EXPECT_FALSE(w.ISCURRENT());
  w.DONE();
  w.DONE();
  EXPECT_EQ(screenRow(5, 5, 6), "xy");
  screen().put(5, 5, before.at(5, 5));
  screen().put(6, 5, before.at(6, 5));
  EXPECT_EQ(firstDifference(screen(), before), "");
}

TEST_F(WindowTest, StackedWindowsPutBackTheScreenExactly) {
  fillPattern();
  const VirtualScreen original = screen();
  STACKWINDOW a, b;
  ASSERT_TRUE(a.INITCUSTOM(10, 5, 40, 15, colors(), WBORDERED | WCLEAR));
  ASSERT_TRUE(b.INITCUSTOM(30, 10, 60, 20, colors(), WBORDERED | WCLEAR));
  addShadows(a);
  addShadows(b);
  a.WFRAME.ADDHEADER(" A ", HETC);
  a.DRAW();
  a.WFASTTEXT("window A", 1, 1);
  EXPECT_TRUE(a.ISCURRENT());
  const VirtualScreen withA = screen();
  EXPECT_NE(firstDifference(withA, original), "");
  b.DRAW();  // covers part of A and of A's shadow
  EXPECT_TRUE(b.ISCURRENT());
  EXPECT_FALSE(a.ISCURRENT());
  EXPECT_EQ(STACKDEPTH(), 2);
  b.ERASE();
  EXPECT_EQ(firstDifference(screen(), withA), "");
  EXPECT_TRUE(a.ISCURRENT());
  a.ERASE();
  EXPECT_EQ(firstDifference(screen(), original), "");
  EXPECT_EQ(STACKDEPTH(), 0);
  a.DONE();
  b.DONE();
}

TEST_F(WindowTest, ShadowCornersLeftFreeAreNotRestored) {
  FASTFILL(80, '.', 16, 1, 0x07);
  STACKWINDOW w;
  ASSERT_TRUE(w.INITCUSTOM(10, 5, 40, 14, colors(), WBORDERED));
  addShadows(w);
  w.DRAW();
  // Row 16 columns 9 and 10 lie in the saved box but under no shadow.
  FASTWRITE("zz", 16, 9, 0x4F);
  w.ERASE();
  EXPECT_EQ(screenRow(16, 8, 12), ".zz..");
}

TEST_F(WindowTest, SavedContentsComeBackOnTheNextDraw) {
  STACKWINDOW w;
  ASSERT_TRUE(w.INITCUSTOM(20, 8, 50, 12, colors(), WBORDERED | WCLEAR | WSAVECONTENTS));
  w.DRAW();
  w.WFASTTEXT("kept text", 2, 3);
  w.ERASE();
  FASTFILL(80, '-', 9, 1, 0x07);  // something else uses the place meanwhile
  w.DRAW();
  EXPECT_EQ(screenRow(9, 22, 30), "kept text");
  EXPECT_EQ(screenRow(9, 20, 21), "  ");
  EXPECT_EQ(screen().at(22, 9).attr, 0x1E);
  w.WFASTTEXT("new text!", 2, 3);
  w.DRAW();  // drawn again while shown: what is there now stays
  EXPECT_EQ(screenRow(9, 22, 30), "new text!");
  w.DONE();
  EXPECT_EQ(screenRow(9, 22, 30), "---------") << "DONE erases a window still shown";
}

TEST_F(WindowTest, ShortMemoryForTheSavedScreenIsReportedAndNothingIsDrawn) {
  DEFAULTERRORPROC = nullptr;
  STACKWINDOW w;
  ASSERT_TRUE(w.INITCUSTOM(20, 8, 50, 12, colors(), WBORDERED | WCLEAR));
  fillPattern();
  const VirtualScreen before = screen();
  setHeapBudget(heapInUse() + 10);
  w.DRAW();
  resetHeapBudget();
  EXPECT_FALSE(w.ISACTIVE());
  EXPECT_EQ(w.RAWERROR(), ECOUTOFMEMORY);
  EXPECT_EQ(firstDifference(screen(), before), "");
  INITSTATUS = 0;
  setHeapBudget(heapInUse() + 10);
  EXPECT_FALSE(w.INITCUSTOM(20, 8, 50, 12, colors(), WBORDERED | WSAVECONTENTS));
  resetHeapBudget();
  EXPECT_EQ(INITSTATUS, ECOUTOFMEMORY);
}

TEST_F(WindowTest, ExplosionsTakeTheirStagesOnTheVirtualClock) {
  fillPattern();
  const VirtualScreen original = screen();
  STACKWINDOW w;
  ASSERT_TRUE(w.INITCUSTOM(8, 3, 71, 21, colors(), WBORDERED | WCLEAR));
  w.ENABLEEXPLOSIONS(3);
  // Frame rows 2..22: 21 rows grow in 10 stages before the window itself.
  ASSERT_EQ(w.EXPLOSIONSTAGES(), 10);
  const uint64_t t0 = script.clockMs;
  const int p0 = script.presents;
  w.DRAW();
  EXPECT_EQ(script.clockMs - t0, 30u);
  EXPECT_EQ(script.presents - p0, 10);
  // The last stage shown was a box short of the frame on every side.
  EXPECT_EQ(script.presented.at(10, 3).ch, 0xC9);
  EXPECT_EQ(script.presented.at(69, 21).ch, 0xBC);
  EXPECT_EQ(script.presented.at(7, 2), original.at(7, 2));
  EXPECT_EQ(script.presented.at(40, 12).ch, ' ');
  EXPECT_EQ(screen().at(7, 2).ch, 0xC9) << "then the window itself";
  const uint64_t t1 = script.clockMs;
  w.ERASE();
  EXPECT_EQ(script.clockMs - t1, 30u);
  // The smallest stage, shown last: one row of blanks at the centre.
  EXPECT_EQ(script.presented.rowText(12, 36, 43), std::string(1, static_cast<char>(original.at(36, 12).ch)) +
                                                      "      " +
                                                      std::string(1, static_cast<char>(original.at(43, 12).ch)));
  EXPECT_EQ(script.presented.at(37, 12).attr, 0x1E);
  EXPECT_EQ(script.presented.at(37, 11), original.at(37, 11));
  EXPECT_EQ(firstDifference(screen(), original), "");
  EXPECT_TRUE(script.sounds.empty()) << "silent without WSOUNDEFFECTS";
}

TEST_F(WindowTest, ExplosionsWithSoundEffectsEndInSilence) {
  STACKWINDOW w;
  ASSERT_TRUE(w.INITCUSTOM(30, 10, 40, 12, colors(), WBORDERED | WSOUNDEFFECTS));
  w.ENABLEEXPLOSIONS(1);
  w.DRAW();
  ASSERT_FALSE(script.sounds.empty());
  EXPECT_EQ(script.sounds.back().hz, 0u);
  w.ERASE();
  EXPECT_EQ(script.sounds.back().hz, 0u);
}

TEST_F(WindowTest, ScrollVertMovesOnlyTheInterior) {
  fillPattern();
  STACKWINDOW w;
  ASSERT_TRUE(w.INITCUSTOM(11, 6, 30, 10, colors(), WBORDERED));
  w.DRAW();
  for (int r = 1; r <= 5; ++r) w.WFASTTEXT("row " + std::to_string(r), r, 1);
  const VirtualScreen before = screen();
  w.SCROLLVERT(2);
  EXPECT_EQ(screenRow(6, 11, 15), "row 3");
  EXPECT_EQ(screenRow(8, 11, 15), "row 5");
  EXPECT_EQ(screenRow(9, 11, 30), std::string(20, ' '));
  EXPECT_EQ(screenRow(10, 11, 30), std::string(20, ' '));
  EXPECT_EQ(screen().at(11, 10).attr, 0x1E);
  w.SCROLLVERT(-1);
  EXPECT_EQ(screenRow(6, 11, 30), std::string(20, ' '));
  EXPECT_EQ(screenRow(7, 11, 15), "row 3");
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      const bool interior = col >= 11 && col <= 30 && row >= 6 && row <= 10;
      if (!interior) {
        ASSERT_EQ(screen().at(col, row), before.at(col, row)) << col << "," << row;
      }
    }
  }
  w.SCROLLVERT(5);
  for (int row = 6; row <= 10; ++row) EXPECT_EQ(screenRow(row, 11, 30), std::string(20, ' '));
}

TEST_F(WindowTest, WindowTextIsRelativeAndCutAtTheInteriorEdge) {
  STACKWINDOW w;
  ASSERT_TRUE(w.INITCUSTOM(11, 6, 20, 8, colors(), WBORDERED | WCLEAR));
  w.DRAW();
  w.WFASTTEXT("0123456789abc", 2, 4);
  EXPECT_EQ(screenRow(7, 11, 21), "   0123456\xBA");
  w.WFASTTEXT("no", 4, 1);  // below the interior
  EXPECT_EQ(screenRow(9, 11, 12), "\xCD\xCD");
}

TEST_F(WindowTest, DrawingAppliesTheWindowsCursorAndErasingHandsItBack) {
  STACKWINDOW a, b;
  ASSERT_TRUE(a.INITCUSTOM(10, 5, 40, 15, colors(), WBORDERED));
  ASSERT_TRUE(b.INITCUSTOM(30, 10, 60, 20, colors(), WBORDERED));
  a.SETCURSOR(CUNORMAL);
  a.WCURSORX = 12;
  a.WCURSORY = 7;
  a.DRAW();
  EXPECT_EQ(cursorState().col, 12);
  EXPECT_EQ(cursorState().shape, CursorShape::Normal);
  b.DRAW();
  EXPECT_EQ(cursorState().shape, CursorShape::Hidden) << "windows start with a hidden cursor";
  b.ERASE();
  EXPECT_EQ(cursorState().row, 7);
  EXPECT_EQ(cursorState().shape, CursorShape::Normal);
  a.ERASE();
}

TEST_F(WindowTest, GotErrorShowsTheMeaningWaitsAndLeavesTheWindowUsable) {
  fillPattern();
  STACKWINDOW w;
  ASSERT_TRUE(w.INITCUSTOM(8, 3, 71, 21, colors(), WBORDERED | WCLEAR));
  w.DRAW();
  w.WFASTTEXT("topic text", 5, 2);
  const VirtualScreen before = screen();
  bool seen = false;
  script.then([&] {
          seen = true;
          bool meaning = false, title = false;
          for (int row = 1; row <= 25; ++row) {
            meaning = meaning || screenRow(row).find("No text for this topic") != std::string::npos;
            title = title || screenRow(row).find(" Error 18221 ") != std::string::npos;
          }
          EXPECT_TRUE(meaning);
          EXPECT_TRUE(title);
        })
      .key(ENTER);
  w.GOTERROR(EPNONFATAL + ECNOHELPFORTOPIC, EMNULLERROR);
  EXPECT_TRUE(seen);
  EXPECT_TRUE(script.scriptDone());
  EXPECT_EQ(firstDifference(screen(), before), "");
  EXPECT_TRUE(w.ISCURRENT());
  EXPECT_EQ(w.RAWERROR(), 18221);
  EXPECT_EQ(w.GETLASTERROR(), 18221);
  EXPECT_EQ(w.GETLASTERROR(), 0);
}

TEST_F(WindowTest, ErrorNoticeTakesAMouseButtonToo) {
  STACKWINDOW w;
  ASSERT_TRUE(w.INITCUSTOM(8, 3, 71, 21, colors(), WBORDERED));
  script.click(1, 1);
  w.GOTERROR(EPWARNING + ECNOPICKITEMS, "No items to pick");
  EXPECT_TRUE(script.scriptDone());
}

TEST_F(WindowTest, AMonochromeDisplayGetsTheMonoAttributes) {
  script.initial.mode = 7;
  script.initial.color = false;
  script.install();
  STACKWINDOW w;
  ASSERT_TRUE(w.INITCUSTOM(11, 6, 30, 10, colors(), WBORDERED | WCLEAR));
  w.WFRAME.ADDHEADER(" T ", HETL);
  w.DRAW();
  EXPECT_EQ(screen().at(10, 5).attr, 0x0F);  // frame
  EXPECT_EQ(screen().at(11, 5).attr, 0x70);  // header
  EXPECT_EQ(screen().at(15, 8).attr, 0x07);  // interior
}

TEST_F(WindowTest, WritingBracketsKeepTheMousePointerOffAndNest) {
  STACKWINDOW w;
  ASSERT_TRUE(w.INITCUSTOM(11, 6, 30, 10, colors(), WBORDERED));
  w.DRAW();
  SHOWMOUSE();
  ASSERT_TRUE(MOUSEVISIBLE());
  EXPECT_TRUE(w.ACTIVATEWRITE());
  EXPECT_TRUE(w.ACTIVATEWRITE());
  EXPECT_FALSE(MOUSEVISIBLE());
  w.DEACTIVATEWRITE();
  EXPECT_FALSE(MOUSEVISIBLE()) << "still inside the outer bracket";
  w.DEACTIVATEWRITE();
  EXPECT_TRUE(MOUSEVISIBLE());
  w.DEACTIVATEWRITE();  // unbalanced: ignored
  EXPECT_TRUE(MOUSEVISIBLE());
}

uint16_t helpAsked = 0;
void recordHelp(uint8_t, uint16_t index) { helpAsked = index; }

TEST_F(WindowTest, CommandWindowsDrawThemselvesAndReadUntilAnEndingCommand) {
  COMMANDPROCESSOR keys;
  ASSERT_TRUE(keys.INIT(nullptr, 32));
  keys.ADDCOMMAND(CCQUIT, 1, 0x001B, 0);
  keys.ADDCOMMAND(CCHELP, 1, F1, 0);
  keys.ADDCOMMAND(CCPREVTOPIC, 1, ALTF1, 0);
  COMMANDWINDOW w;
  ASSERT_TRUE(w.INITCUSTOM(11, 6, 30, 10, colors(), WBORDERED, keys, 42));
  EXPECT_EQ(w.ERRORUNITCODE(), 42);
  w.WHELPINDEX = 7;
  TKHELPPROC = recordHelp;
  helpAsked = 0;
  script.then([&] { EXPECT_TRUE(w.ISCURRENT()); }).key(F1).keys({ALTF1, ESCAPE});
  w.PROCESS();
  EXPECT_EQ(helpAsked, 7);
  EXPECT_EQ(w.GETLASTCOMMAND(), CCQUIT) << "CCPREVTOPIC is not an exit command until it is in the set";
  w.SETEXITCOMMANDS(CMDSET{CCPREVTOPIC});
  EXPECT_TRUE(w.GETEXITCOMMANDPTR()->contains(CCPREVTOPIC));
  script.key(ALTF1);
  w.PROCESS();
  EXPECT_EQ(w.GETLASTCOMMAND(), CCPREVTOPIC);
  TKHELPPROC = nullptr;
  w.ERASE();
  // A window that cannot be drawn ends at once with CCERROR.
  DEFAULTERRORPROC = nullptr;
  setHeapBudget(heapInUse());
  w.PROCESS();
  resetHeapBudget();
  EXPECT_EQ(w.GETLASTCOMMAND(), CCERROR);
  EXPECT_TRUE(script.scriptDone());
}

struct MeaningCase {
  uint16_t code;
  const char* words;
};
std::ostream& operator<<(std::ostream& os, const MeaningCase& c) { return os << c.code; }

TEST(ErrorMeaning, CodesTheProgramUsesHavePlainWords) {
  const MeaningCase cases[] = {
      {8, "Out of memory"},
      {2, "File not found"},
      {100, "Read past the end of the file"},
      {8220, "Not a valid help file"},
      {18221, "No text for this topic"},
      {10005, "I/O error 5: File access denied"},
      {10030, "I/O error 30"},
      {28200, "No items to pick"},
      {18501, "Bad parameter"},
      {10008, "Out of memory"},
      {4321, ""},
  };
  for (const MeaningCase& c : cases) EXPECT_EQ(ERRORMEANING(c.code), c.words) << c;
}

}  // namespace
}  // namespace tavro
