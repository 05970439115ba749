// The pick list: snaking layout, movement, type-ahead, sideways scrolling,
// mouse selection, ending commands, an empty list, and the page indicator.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "platform/script_backend.h"
#include "platform/tkpick.h"
#include "platform/tk_fixture.h"

namespace tavro {
namespace {

COLORSET colors() {
  COLORSET c = tkColors();
  c.SELITEMCOLOR = 0x3E;
  c.SELITEMMONO = 0x70;
  return c;
}

const std::vector<std::string> kNames = {
    "CD",       "CHKDSK",  "CLS",     "COMMAND", "COPY",    "COPY CON", "DATE",    "DEL",
    "DELTREE",  "DIR",     "DISKCOPY", "DOSKEY", "ECHO",    "EDIT",     "ERASE",   "EXIT",
    "FC",       "FDISK",   "FIND",    "FOR",     "FORMAT",  "GOTO",     "HELP",    "IF",
    "LABEL",    "MD",      "MEM",     "MORE",    "MOVE",    "PATH",     "PAUSE",   "PRINT",
    "PROMPT",   "RD",      "REM",     "REN",     "SET",     "SORT",     "TIME",    "TYPE",
};

// Names padded with one blank each side for display; bare for the search.
class NameList : public PICKLIST {
 public:
  std::vector<std::string> names = kNames;
  void ITEMSTRING(uint16_t item, uint8_t mode, uint8_t&, std::string& s) override {
    if (mode == PKGETTYPE) return;
    s = names.at(item - 1);
    if (mode == PKDISPLAY) s = " " + s + " ";
  }
};

constexpr int kItemWidth = 22;  // two whole columns in 64

std::string itemCell(const std::string& name) {
  std::string s = " " + name + " ";
  s.resize(kItemWidth, ' ');
  return s;
}

class PickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    script.install();
    DEFAULTERRORPROC = TKERRORPROC;
    INITPICKCOMMANDS();
    const uint16_t saved = DEFPICKOPTIONS;
    DEFPICKOPTIONS = static_cast<uint16_t>(DEFPICKOPTIONS & ~PKMINHEIGHT);
    ASSERT_TRUE(list.INITABSTRACT(8, 3, 71, 21, colors(), WBORDERED | WCLEAR, kItemWidth, 40, PICKSNAKING,
                                  SINGLECHOICE));
    DEFPICKOPTIONS = saved;
  }
  // Runs the list over keys followed by Enter; the choice it ends on.
  uint16_t pickAfter(std::initializer_list<uint16_t> keys) {
    script.keys(keys).key(ENTER);
    list.PROCESS();
    EXPECT_EQ(list.GETLASTCOMMAND(), CCSELECT);
    return list.GETLASTCHOICE();
  }
  ScriptBackend script;
  NameList list;
};

TEST_F(PickTest, SnakingLayoutFillsColumnsTopToBottom) {
  EXPECT_EQ(list.PKCOLS, 2);
  EXPECT_EQ(list.PKROWS, 19);
  list.DRAW();
  EXPECT_EQ(screenRow(3, 8, 29), itemCell("CD"));
  EXPECT_EQ(screenRow(21, 8, 29), itemCell("FIND"));  // item 19
  EXPECT_EQ(screenRow(3, 30, 51), itemCell("FOR"));   // item 20
  EXPECT_EQ(screenRow(21, 30, 51), itemCell("SORT"));   // item 38
  EXPECT_EQ(screenRow(3, 52, 71), std::string(20, ' ')) << "the room left over stays blank";
  EXPECT_EQ(screen().at(8, 3).attr, 0x3E) << "the bar on item 1";
  EXPECT_EQ(screen().at(29, 3).attr, 0x3E);
  EXPECT_EQ(screen().at(8, 4).attr, 0x1E);
  EXPECT_EQ(list.ITEMATCELL(31, 4), 21);
  EXPECT_EQ(list.ITEMATCELL(55, 4), 0);
}

struct MoveCase {
  const char* name;
  std::vector<uint16_t> keys;
  uint16_t choice;
  uint16_t first;  // first item of the first visible column
};
std::ostream& operator<<(std::ostream& os, const MoveCase& c) { return os << c.name; }

TEST_F(PickTest, MovementKeysMoveTheBarAndScrollByWholeColumns) {
  const std::vector<uint16_t> nineteenDowns(19, DOWNARROW);
  const MoveCase cases[] = {
      {"down twice", {DOWNARROW, DOWNARROW}, 3, 1},
      {"up at the top", {UPARROW}, 1, 1},
      {"down past a column's foot", nineteenDowns, 20, 1},
      {"right", {RIGHTARROW}, 20, 1},
      {"right into the third column", {RIGHTARROW, RIGHTARROW}, 39, 20},
      {"right with nothing beside", {RIGHTARROW, RIGHTARROW, RIGHTARROW}, 39, 20},
      {"left back", {RIGHTARROW, RIGHTARROW, LEFTARROW, LEFTARROW}, 1, 1},
      {"end", {ENDKEY}, 40, 20},
      {"end then home", {ENDKEY, HOMEKEY}, 1, 1},
      {"page down", {PAGEDOWN}, 39, 20},
      {"page down then up", {PAGEDOWN, PAGEUP}, 1, 1},
      {"Ctrl keys", {ctrlKey('x'), ctrlKey('d'), ctrlKey('e')}, 20, 1},
  };
  for (const MoveCase& c : cases) {
    list.SETINITIALCHOICE(1);
    for (uint16_t k : c.keys) script.key(k);
    script.key(ENTER);
    list.PROCESS();
    EXPECT_EQ(list.GETLASTCHOICE(), c.choice) << c;
    EXPECT_EQ(list.PKFIRST, c.first) << c;
  }
}

TEST_F(PickTest, SidewaysScrollRedrawsTheColumns) {
  EXPECT_EQ(pickAfter({ENDKEY}), 40);
  EXPECT_EQ(screenRow(3, 8, 29), itemCell("FOR"));     // item 20 now leads
  EXPECT_EQ(screenRow(3, 30, 51), itemCell("TIME"));   // item 39
  EXPECT_EQ(screenRow(4, 30, 51), itemCell("TYPE"));
  EXPECT_EQ(screenRow(5, 30, 51), std::string(kItemWidth, ' '));
  EXPECT_EQ(screen().at(30, 4).attr, 0x3E);
}

TEST_F(PickTest, MovingTheBarRedrawsOnlyTheTwoItems) {
  list.DRAW();
  script.key(DOWNARROW)
      .then([&] {
        // Bar moved from item 1 to 2 within the view: only those cells changed.
        EXPECT_EQ(screen().at(8, 3).attr, 0x1E);
        EXPECT_EQ(screen().at(8, 4).attr, 0x3E);
        EXPECT_GT(script.cellsChangedAtLastPresent, 0);
        EXPECT_LE(script.cellsChangedAtLastPresent, 2 * kItemWidth);
      })
      .key(ENTER);
  list.PROCESS();
  EXPECT_EQ(list.GETLASTCHOICE(), 2);
}

struct SearchCase {
  const char* typed;
  uint16_t choice;
};
std::ostream& operator<<(std::ostream& os, const SearchCase& c) { return os << '"' << c.typed << '"'; }

TEST_F(PickTest, TypeAheadSearchesTheBareNames) {
  const SearchCase cases[] = {
      {"c", 2},         // from CD, the next name starting with C
      {"cc", 3},        // C again steps on (CHKDSK, then CLS)
      {"co", 4},        // COMMAND
      {"cop", 5},       // COPY
      {"copy c", 6},    // COPY CON
      {"di", 10},       // DIR
      {"dis", 11},      // DISKCOPY
      {"x", 1},         // nothing: the bar stays
      {"dz", 7},        // DATE, then no "DZ" and no "Z": stays on DATE
      {"mo", 28},       // MORE
      {"mov", 29},      // MOVE
      {"t", 39},        // TIME
  };
  for (const SearchCase& c : cases) {
    list.SETINITIALCHOICE(1);
    script.type(c.typed).key(ENTER);
    list.PROCESS();
    EXPECT_EQ(list.GETLASTCHOICE(), c.choice) << c;
  }
}

TEST_F(PickTest, AnyOtherCommandStartsTheSearchAfresh) {
  script.type("d").key(DOWNARROW).type("i").key(ENTER);
  list.PROCESS();
  // "d" finds DATE, Down goes to DEL, then a fresh "i" finds IF (not "di").
  EXPECT_EQ(list.GETLASTCHOICE(), 24);
}

TEST_F(PickTest, ClicksMoveTheBarAndAClickOnTheBarSelects) {
  list.DRAW();
  script.click(31, 5).click(31, 5);  // item 22, then again on the bar
  list.PROCESS();
  EXPECT_EQ(list.GETLASTCOMMAND(), CCSELECT);
  EXPECT_EQ(list.GETLASTCHOICE(), 22);
}

TEST_F(PickTest, ClicksOnFrameHotSpotsEndWithMouseSelAndOtherClicksAreIgnored) {
  list.WFRAME.ADDHOTREGION(FRTL, 12, 19, 0, 24, 1);
  list.DRAW();
  script.click(60, 12)   // empty part of the interior
      .click(5, 5)       // outside the window
      .click(72, 10)     // the frame, no hot spot
      .click(30, 2);     // the hot region
  list.PROCESS();
  EXPECT_EQ(list.GETLASTCOMMAND(), CCMOUSESEL);
  EXPECT_EQ(list.GETLASTCHOICE(), 1);
  EXPECT_TRUE(script.scriptDone());
  // With WALLMOUSEEVENTS a click anywhere off the items leaves too.
  list.WOPTIONSON(WALLMOUSEEVENTS);
  script.click(5, 5);
  list.PROCESS();
  EXPECT_EQ(list.GETLASTCOMMAND(), CCMOUSESEL);
}

TEST_F(PickTest, QuitUserCommandsAndTheExitSetEndTheList) {
  COMMANDPROCESSOR keys;
  ASSERT_TRUE(keys.INIT(nullptr, 64));
  keys.ADDCOMMAND(CCPREVTOPIC, 1, 0x001B, 0);
  keys.ADDCOMMAND(CCUSER2, 1, F7, 0);
  keys.ADDCOMMAND(CCQUIT, 1, F10, 0);
  keys.ADDCOMMAND(CCINDEX, 1, F1, 0);
  keys.ADDCOMMAND(CCDOWN, 1, DOWNARROW, 0);
  list.CWCMDPTR = &keys;
  list.SETEXITCOMMANDS(CMDSET{CCPREVTOPIC});
  struct EndCase {
    uint16_t key;
    uint16_t command;
  };
  for (EndCase c : {EndCase{ESCAPE, CCPREVTOPIC}, EndCase{F7, CCUSER2}, EndCase{F10, CCQUIT}}) {
    script.key(F1).key(DOWNARROW).key(c.key);  // F1 is not an ending command here
    list.PROCESS();
    EXPECT_EQ(list.GETLASTCOMMAND(), c.command);
  }
  EXPECT_EQ(list.GETLASTCHOICE(), 4) << "the bar stays where the user left it";
  EXPECT_TRUE(script.scriptDone());
}

uint16_t reportedCode = 0;
std::string reportedMessage;
void recordError(uint8_t, uint16_t& code, const std::string& message) {
  reportedCode = code;
  reportedMessage = message;
}

TEST_F(PickTest, AnEmptyListReportsNoItemsAndEndsAtOnce) {
  NameList empty;
  ASSERT_TRUE(empty.INITABSTRACT(8, 3, 71, 21, colors(), WBORDERED, kItemWidth, 0, PICKSNAKING, SINGLECHOICE));
  empty.SETERRORPROC(recordError);
  reportedCode = 0;
  empty.PROCESS();
  EXPECT_EQ(reportedCode, 28200);
  EXPECT_EQ(reportedMessage, "No items to pick");
  EXPECT_EQ(empty.GETLASTCOMMAND(), CCERROR);
  EXPECT_EQ(empty.GETLASTCHOICE(), 0);
  EXPECT_TRUE(script.scriptDone()) << "no key was read";
  empty.DONE();
}

TEST_F(PickTest, MinimumHeightShrinksTheWindowToItsRows) {
  NameList few;
  few.names.resize(5);
  DEFPICKOPTIONS = PKMINHEIGHT;
  ASSERT_TRUE(few.INITABSTRACT(8, 3, 71, 21, colors(), WBORDERED, kItemWidth, 5, PICKVERTICAL, SINGLECHOICE));
  EXPECT_EQ(few.HEIGHT(), 5);
  few.DONE();
  DEFPICKOPTIONS = 0;
  ASSERT_TRUE(few.INITABSTRACT(8, 3, 71, 21, colors(), WBORDERED, kItemWidth, 5, PICKVERTICAL, SINGLECHOICE));
  EXPECT_EQ(few.HEIGHT(), 19);
  DEFPICKOPTIONS = PKMINHEIGHT;
  INITSTATUS = 0;
  EXPECT_FALSE(few.INITABSTRACT(8, 3, 71, 21, colors(), WBORDERED, 65, 5, PICKVERTICAL, SINGLECHOICE));
  EXPECT_EQ(INITSTATUS, ECBADPARAM);
}

TEST_F(PickTest, VerticalListsScrollByRows) {
  NameList v;
  DEFPICKOPTIONS = 0;
  ASSERT_TRUE(v.INITABSTRACT(10, 5, 30, 9, colors(), WBORDERED, 20, 40, PICKVERTICAL, SINGLECHOICE));
  DEFPICKOPTIONS = PKMINHEIGHT;
  script.keys({DOWNARROW, DOWNARROW, DOWNARROW, DOWNARROW, DOWNARROW, DOWNARROW}).key(ENTER);
  v.PROCESS();
  EXPECT_EQ(v.GETLASTCHOICE(), 7);
  EXPECT_EQ(v.PKFIRST, 3);
  EXPECT_EQ(screenRow(5, 10, 13), " CLS");
  EXPECT_EQ(screenRow(9, 10, 14), " DATE");
  v.DONE();
}

// --- page indicator ------------------------------------------------------------

class MoreTest : public PickTest {
 protected:
  void initMore() {
    ASSERT_EQ(list.PKINITMOREREC(rec, list.WFRAME, " Page Up/Page Down ", HEBR, "Page Up", "Page Down", "/", 2, 10,
                                 9, ' '),
              0);
  }
  MOREREC rec;
};

TEST_F(MoreTest, EachPartShowsOnlyWhileItApplies) {
  initMore();
  EXPECT_EQ(rec.HDRNUM, list.WFRAME.GETLASTHEADERINDEX());
  struct State {
    bool above, below, longer;
    const char* text;
  };
  const State states[] = {
      {true, true, true, " Page Up/Page Down "},
      {false, true, true, "         Page Down "},
      {true, false, true, " Page Up           "},
      {false, false, true, "                   "},
      {true, true, false, ""},
  };
  list.DRAW();
  for (const State& s : states) {
    list.PKUPDATEMOREREC(rec, s.above, s.below, s.longer);
    EXPECT_EQ(list.WFRAME.HEADERSTRING(rec.HDRNUM), s.text);
    const std::string shown = std::string(s.text).empty() ? std::string(19, '\xCD') : s.text;
    EXPECT_EQ(screenRow(22, 53, 71), shown) << "drawn at once while on the screen";
  }
}

TEST_F(MoreTest, ResetForgetsTheStateSoTheNextUpdateDraws) {
  initMore();
  list.DRAW();
  list.PKUPDATEMOREREC(rec, false, true, true);
  FASTWRITE("xxxxxxxxxxxxxxxxxxx", 22, 53, 0x07);  // something spoils the header
  list.PKUPDATEMOREREC(rec, false, true, true);
  EXPECT_EQ(screenRow(22, 53, 55), "xxx") << "an unchanged state is not drawn again";
  list.PKRESETMOREREC(rec, true);
  list.PKUPDATEMOREREC(rec, false, true, true);
  EXPECT_EQ(screenRow(22, 53, 71), "         Page Down ");
  list.PKRESETMOREREC(rec, false);
  EXPECT_EQ(list.WFRAME.HEADERSTRING(rec.HDRNUM), "");
  list.PKDONEMOREREC(rec);
  EXPECT_EQ(rec.HDRNUM, 0xFF);
  list.PKUPDATEMOREREC(rec, true, true, true);  // unused: nothing happens
}

TEST_F(MoreTest, PartsThatDoNotFitAreRefusedWith18501AndAFullFrameWith10008) {
  struct Bad {
    const char* up;
    uint8_t upPos;
    const char* sep;
    uint8_t sepPos;
  };
  for (Bad b : {Bad{"Page Up", 0, "/", 9}, Bad{"Page Up", 14, "/", 9}, Bad{"Page Up", 2, "/", 0},
                Bad{"Page Up", 2, "/", 20}}) {
    const uint8_t headers = list.WFRAME.HEADERCOUNT();
    EXPECT_EQ(list.PKINITMOREREC(rec, list.WFRAME, " Page Up/Page Down ", HEBR, b.up, "Page Down", b.sep, b.upPos,
                                 10, b.sepPos, ' '),
              18501)
        << b.upPos << " " << int(b.sepPos);
    EXPECT_EQ(list.WFRAME.HEADERCOUNT(), headers) << "no header is added";
    EXPECT_EQ(rec.HDRNUM, 0xFF);
  }
  // An empty part needs no position; the last column of moreStr is allowed.
  EXPECT_EQ(list.PKINITMOREREC(rec, list.WFRAME, "abc", HEBR, "", "c", "", 0, 3, 0, ' '), 0);
  while (list.WFRAME.HEADERCOUNT() < MAXHEADERS) list.WFRAME.ADDHEADER("", HETL);
  MOREREC other;
  EXPECT_EQ(list.PKINITMOREREC(other, list.WFRAME, "abc", HEBR, "", "", "", 0, 0, 0, ' '), 10008);
  EXPECT_EQ(other.HDRNUM, 0xFF);
}

}  // namespace
}  // namespace tavro
