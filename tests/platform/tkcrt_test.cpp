// The console text window: output that wraps and scrolls inside the window
// only, line input with echo and Backspace, cursor state, the key buffer.

#include <gtest/gtest.h>

#include "platform/script_backend.h"
#include "platform/tkcolor.h"
#include "platform/tkcrt.h"

namespace tavro {
namespace {

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override { script.install(); }
  ScriptBackend script;
};

TEST_F(ConsoleTest, OutputWrapsAtTheWindowEdgeAndScrollsOnlyTheWindow) {
  FASTWRITE("outside", 25, 41, 0x1E);
  FASTWRITE("top", 1, 41, 0x1E);
  WINDOW(1, 1, 40, 25);
  TEXTATTR = 0x07;
  CLRSCR();
  WRITE(std::string(40, 'a'));  // fills row 1, cursor wraps to row 2
  EXPECT_EQ(WHEREX(), 1);
  EXPECT_EQ(WHEREY(), 2);
  for (int i = 0; i < 24; ++i) WRITELN("line");
  // 1 + 24 rows written: the first row scrolled out of the window.
  EXPECT_EQ(screenRow(1, 1, 4), "line");
  EXPECT_EQ(screenRow(24, 1, 4), "line");
  EXPECT_EQ(screenRow(25, 1, 4), "    ");
  EXPECT_EQ(screenRow(25, 41, 47), "outside");
  EXPECT_EQ(screenRow(1, 41, 43), "top");
  EXPECT_EQ(screen().at(41, 25).attr, 0x1E);
}

TEST_F(ConsoleTest, ControlBytesActLikeATeletypeAndOtherBytesAreGlyphs) {
  WINDOW(1, 1, 80, 25);
  CLRSCR();
  WRITE(std::string("ab\x08" "c\x01\x7f", 6));
  EXPECT_EQ(screenRow(1, 1, 4), std::string("ac\x01\x7f", 4));
  WRITE("\r\nx");
  EXPECT_EQ(screenRow(2, 1, 1), "x");
}

TEST_F(ConsoleTest, LineInputEchoesEditsAndEndsAtEnter) {
  WINDOW(1, 1, 40, 25);
  CLRSCR();
  WRITE("A>");
  script.type("cx").key(BACKSPACEKEY).type(": ").key(ENTER);
  EXPECT_EQ(READLN(), "c: ");
  EXPECT_EQ(screenRow(1, 1, 6), "A>c:  ");
  EXPECT_EQ(WHEREX(), 1);
  EXPECT_EQ(WHEREY(), 2);
}

TEST_F(ConsoleTest, LineInputBackspacesAcrossAWrappedRow) {
  WINDOW(1, 1, 40, 25);
  CLRSCR();
  WRITE(std::string(38, '-'));
  script.type("abc").key(BACKSPACEKEY).key(BACKSPACEKEY).type("Z").key(ENTER);
  EXPECT_EQ(READLN(), "aZ");
  EXPECT_EQ(screenRow(1, 39, 40), "aZ");
  EXPECT_EQ(screenRow(2, 1, 1), " ");
}

TEST_F(ConsoleTest, CursorStateRoundTripsPositionAndShape) {
  GOTOXYABS(12, 7);
  HIDDENCURSOR();
  uint16_t pos = 0, type = 0;
  GETCURSORSTATE(pos, type);
  GOTOXYABS(1, 1);
  NORMALCURSOR();
  RESTORECURSORSTATE(pos, type);
  EXPECT_EQ(cursorState(), (CursorState{12, 7, CursorShape::Hidden}));
}

TEST_F(ConsoleTest, TextColourAndBackgroundKeepTheOtherHalf) {
  TEXTATTR = 0x9F;
  TEXTBACKGROUND(1);
  EXPECT_EQ(TEXTATTR, 0x9F);
  TEXTCOLOR(7);
  EXPECT_EQ(TEXTATTR, 0x17);
  TEXTBACKGROUND(4);
  EXPECT_EQ(TEXTATTR, 0x47);
}

TEST_F(ConsoleTest, StuffedKeysComeFirstAndAFullBufferDropsTheKey) {
  for (int i = 0; i < 15; ++i) EXPECT_TRUE(STUFFKEY(static_cast<uint16_t>(0x1E61 + i)));
  EXPECT_FALSE(STUFFKEY(0x2C7A));
  script.key(ESCAPE);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(READKEYWORD(), 0x1E61 + i);
  EXPECT_EQ(READKEYWORD(), ESCAPE);
}

TEST_F(ConsoleTest, KeyReadsSkipClicksButKeyOrButtonReportsTheCell) {
  script.click(30, 4).key(F1).click(79, 25, MOUSERT);
  EXPECT_EQ(READKEYWORD(), F1);
  EXPECT_EQ(READKEYORBUTTON(), MOUSERT);
  EXPECT_EQ(MOUSEXLO + MOUSEKEYWORDX, 79);
  EXPECT_EQ(MOUSEYLO + MOUSEKEYWORDY, 25);
}

TEST_F(ConsoleTest, WithoutAMouseButtonsAreIgnored) {
  script.initial.mouse = false;
  script.install();
  script.click(3, 3).key(ENTER);
  EXPECT_FALSE(MOUSEINSTALLED());
  EXPECT_EQ(READKEYORBUTTON(), ENTER);
}

TEST_F(ConsoleTest, DelaysAdvanceTheVirtualClockAndPresentFirst) {
  FASTWRITE("X", 5, 5, 0x07);
  int before = script.presents;
  DELAY(20);
  DELAY(30);
  EXPECT_EQ(script.clockMs, 50u);
  EXPECT_EQ(script.presents, before + 2);
  EXPECT_EQ(script.presented.at(5, 5).ch, 'X');
}

TEST_F(ConsoleTest, MonochromeStartsInModeSevenWithoutColour) {
  script.initial.color = false;
  script.install();
  EXPECT_EQ(CURRENTMODE(), 7);
  EXPECT_FALSE(USECOLOR());
  EXPECT_EQ(pickAttr(0x1E, 0x07), 0x07);
}

}  // namespace
}  // namespace tavro
