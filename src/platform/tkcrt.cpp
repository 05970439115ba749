#include "platform/tkcrt.h"

#include <algorithm>
#include <deque>

#include "platform/tkcolor.h"
#include "platform/tkdos.h"

namespace tavro {

uint8_t TEXTATTR = 0x07;
uint8_t MOUSEKEYWORDX = 0;
uint8_t MOUSEKEYWORDY = 0;
uint8_t MOUSEXLO = 0;
uint8_t MOUSEYLO = 0;

namespace {

constexpr std::size_t kKeyBufferSize = 15;  // a 16-slot ring with one slot free

struct Console {
  int mode = 3;
  bool font8x8 = false;
  bool colorDisplay = true;
  // Console text window, absolute and inclusive.
  int x1 = 1, y1 = 1, x2 = kScreenCols, y2 = kScreenRows;
  CursorState cursor{};
  std::deque<uint16_t> keyBuffer;
  bool mouseInstalled = true;
  bool mouseEvents = false;
  bool mouseShown = false;
  int mouseCol = 1, mouseRow = 1;
};

Console console;

void present() { backend().present(screen(), console.cursor); }

void clearRows(int top, int bottom) {
  for (int row = top; row <= bottom; ++row) {
    FASTFILL(console.x2 - console.x1 + 1, ' ', row, console.x1, TEXTATTR);
  }
}

// Moves the window's rows up by one and blanks the bottom row.
void scrollWindowUp() {
  for (int row = console.y1; row < console.y2; ++row) {
    for (int col = console.x1; col <= console.x2; ++col) {
      screen().put(col, row, screen().at(col, row + 1));
    }
  }
  clearRows(console.y2, console.y2);
}

void lineFeed() {
  if (console.cursor.row < console.y2) {
    ++console.cursor.row;
  } else {
    scrollWindowUp();
  }
}

void putGlyph(uint8_t ch) {
  screen().put(console.cursor.col, console.cursor.row, Cell{ch, TEXTATTR});
  if (++console.cursor.col > console.x2) {
    console.cursor.col = console.x1;
    lineFeed();
  }
}

// Keeps the cursor inside the console window (a window change or an outside
// GOTOXYABS may have left it elsewhere).
void clampCursorToWindow() {
  console.cursor.col = std::clamp(console.cursor.col, console.x1, console.x2);
  console.cursor.row = std::clamp(console.cursor.row, console.y1, console.y2);
}

}  // namespace

// --- video state -----------------------------------------------------------

int CURRENTMODE() { return console.mode; }

void TEXTMODE(int mode) {
  console.mode = mode;
  console.font8x8 = false;  // setting a mode loads the normal font
  console.x1 = 1;
  console.y1 = 1;
  console.x2 = kScreenCols;
  console.y2 = kScreenRows;
  TEXTATTR = 0x07;
  CLRSCR();
  backend().videoState(console.mode, console.font8x8);
}

bool FONT8X8SELECTED() { return console.font8x8; }

void SELECTFONT8X8(bool on) {
  console.font8x8 = on;
  backend().videoState(console.mode, console.font8x8);
}

// Why the window too: the exercises leave it on the working area, and what
// runs after a re-initialisation (the final screen) expects the whole screen.
void REINITCRT() {
  console.x1 = 1;
  console.y1 = 1;
  console.x2 = kScreenCols;
  console.y2 = kScreenRows;
}

int SCREENWIDTH() { return kScreenCols; }

bool USECOLOR() {
  return console.colorDisplay && console.mode != 7 && console.mode != 0 && console.mode != 2;
}

uint8_t pickAttr(uint8_t color, uint8_t mono) { return USECOLOR() ? color : mono; }

// --- console text window ---------------------------------------------------

void WINDOW(int x1, int y1, int x2, int y2) {
  if (x1 < 1 || y1 < 1 || x2 > kScreenCols || y2 > kScreenRows || x1 > x2 || y1 > y2) return;
  console.x1 = x1;
  console.y1 = y1;
  console.x2 = x2;
  console.y2 = y2;
  console.cursor.col = x1;
  console.cursor.row = y1;
}

void TEXTCOLOR(int color) {
  TEXTATTR = static_cast<uint8_t>((TEXTATTR & 0x70) | (color & 0x8F));
}

void TEXTBACKGROUND(int color) {
  TEXTATTR = static_cast<uint8_t>((TEXTATTR & 0x8F) | ((color & 0x07) << 4));
}

void CLRSCR() {
  clearRows(console.y1, console.y2);
  console.cursor.col = console.x1;
  console.cursor.row = console.y1;
}

void GOTOXY(int x, int y) {
  int col = console.x1 + x - 1;
  int row = console.y1 + y - 1;
  if (x < 1 || y < 1 || col > console.x2 || row > console.y2) return;
  console.cursor.col = col;
  console.cursor.row = row;
}

int WHEREX() { return console.cursor.col - console.x1 + 1; }

int WHEREY() { return console.cursor.row - console.y1 + 1; }

void WRITE(std::string_view s) {
  clampCursorToWindow();
  for (char c : s) {
    auto ch = static_cast<uint8_t>(c);
    switch (ch) {
      case 13: console.cursor.col = console.x1; break;
      case 10: lineFeed(); break;
      case 8:
        if (console.cursor.col > console.x1) --console.cursor.col;
        break;
      case 7: break;  // no bell
      default: putGlyph(ch); break;
    }
  }
}

void WRITELN(std::string_view s) {
  WRITE(s);
  WRITE("\r\n");
}

std::string READLN(int maxLen) {
  std::string line;
  clampCursorToWindow();
  while (true) {
    uint16_t key = READKEYWORD();
    auto ch = static_cast<uint8_t>(key & 0xFF);
    if (ch == 13) {
      WRITE("\r\n");
      return line;
    }
    if (ch == 8) {
      if (line.empty()) continue;
      line.pop_back();
      if (console.cursor.col > console.x1) {
        --console.cursor.col;
      } else if (console.cursor.row > console.y1) {
        console.cursor.col = console.x2;
        --console.cursor.row;
      }
      screen().put(console.cursor.col, console.cursor.row, Cell{' ', TEXTATTR});
      continue;
    }
    if (ch < 32 || static_cast<int>(line.size()) >= maxLen) continue;
    line.push_back(static_cast<char>(ch));
    putGlyph(ch);
  }
}

// --- cursor ----------------------------------------------------------------

void SETCURSORSHAPE(CURSORTYPE shape) {
  switch (shape) {
    case CUNORMAL: console.cursor.shape = CursorShape::Normal; break;
    case CUINSERT: console.cursor.shape = CursorShape::Insert; break;
    case CUBLOCK: console.cursor.shape = CursorShape::Block; break;
    default: console.cursor.shape = CursorShape::Hidden; break;
  }
}

CURSORTYPE CURRENTCURSOR() {
  switch (console.cursor.shape) {
    case CursorShape::Normal: return CUNORMAL;
    case CursorShape::Insert: return CUINSERT;
    case CursorShape::Block: return CUBLOCK;
    default: return CUHIDDEN;
  }
}

void NORMALCURSOR() { SETCURSORSHAPE(CUNORMAL); }

void HIDDENCURSOR() { SETCURSORSHAPE(CUHIDDEN); }

void GETCURSORSTATE(uint16_t& position, uint16_t& type) {
  position = static_cast<uint16_t>((console.cursor.row - 1) << 8 | (console.cursor.col - 1));
  type = CURRENTCURSOR();
}

void RESTORECURSORSTATE(uint16_t position, uint16_t type) {
  GOTOXYABS((position & 0xFF) + 1, (position >> 8) + 1);
  SETCURSORSHAPE(static_cast<CURSORTYPE>(type & 0x03));
}

void GOTOXYABS(int col, int row) {
  console.cursor.col = std::clamp(col, 1, kScreenCols);
  console.cursor.row = std::clamp(row, 1, kScreenRows);
}

CursorState cursorState() { return console.cursor; }

// --- time and sound --------------------------------------------------------

void DELAY(unsigned ms) {
  present();
  backend().delay(ms);
}

void SOUND(unsigned hz) { backend().sound(hz); }

void NOSOUND() { backend().nosound(); }

// --- keyboard --------------------------------------------------------------

namespace {

// A stuffed key first, else the next key typed; with `buttons`, a click of
// an installed mouse also ends the wait and sets where it was.
uint16_t nextKey(bool buttons) {
  if (!console.keyBuffer.empty()) {
    const uint16_t key = console.keyBuffer.front();
    console.keyBuffer.pop_front();
    return key;
  }
  while (true) {
    present();
    InputEvent ev = backend().waitEvent();
    if (ev.kind == InputEvent::Kind::Key) return ev.key;
    if (buttons && ev.kind == InputEvent::Kind::Mouse && console.mouseInstalled) {
      MOUSEKEYWORDX = static_cast<uint8_t>(std::clamp(ev.col, 1, kScreenCols) - MOUSEXLO);
      MOUSEKEYWORDY = static_cast<uint8_t>(std::clamp(ev.row, 1, kScreenRows) - MOUSEYLO);
      console.mouseCol = ev.col;
      console.mouseRow = ev.row;
      return ev.key;
    }
  }
}

}  // namespace

uint16_t READKEYWORD() { return nextKey(false); }

bool KEYPRESSED() { return !console.keyBuffer.empty() || backend().eventPending(); }

bool STUFFKEY(uint16_t key) {
  if (console.keyBuffer.size() >= kKeyBufferSize) return false;
  console.keyBuffer.push_back(key);
  return true;
}

// --- mouse -----------------------------------------------------------------

bool MOUSEINSTALLED() { return console.mouseInstalled; }

void ENABLEEVENTHANDLING() { console.mouseEvents = console.mouseInstalled; }

void SHOWMOUSE() { console.mouseShown = console.mouseInstalled; }

void HIDEMOUSE() { console.mouseShown = false; }

bool HIDEMOUSEPRIM() {
  bool was = console.mouseShown;
  console.mouseShown = false;
  return was;
}

void SHOWMOUSEPRIM(bool wasShown) { console.mouseShown = wasShown && console.mouseInstalled; }

bool MOUSEVISIBLE() { return console.mouseShown; }

void MOUSEGOTOXY(int col, int row) {
  console.mouseCol = std::clamp(col, 1, kScreenCols);
  console.mouseRow = std::clamp(row, 1, kScreenRows);
}

uint16_t READKEYORBUTTON() { return nextKey(true); }

void resetConsole() {
  ConsoleStart start = backend().start();
  console = Console{};
  console.mode = start.color ? start.mode : 7;
  console.font8x8 = start.font8x8;
  console.colorDisplay = start.color;
  console.cursor = start.cursor;
  console.mouseInstalled = start.mouse;
  TEXTATTR = start.attr;
  MOUSEKEYWORDX = MOUSEKEYWORDY = 0;
  MOUSEXLO = MOUSEYLO = 0;
  SELECTDRIVE(start.drive);
  for (int row = 1; row <= kScreenRows; ++row) FASTFILL(kScreenCols, ' ', row, 1, 0x07);
  screen().markAllDirty();
}

}  // namespace tavro
