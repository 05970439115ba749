#pragma once
// Console services: video state, the console text window with its cursor and
// line input, cursor shapes, delays and sound, the keyboard buffer and the
// mouse. Everything reaches the user through backend().

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/backend.h"
#include "platform/keys.h"
#include "platform/screen.h"

namespace tavro {

// --- video state -----------------------------------------------------------
int CURRENTMODE();
void TEXTMODE(int mode);
bool FONT8X8SELECTED();
void SELECTFONT8X8(bool on);
void REINITCRT();  // re-reads the screen state: 80x25, console window on the whole screen
int SCREENWIDTH();
bool USECOLOR();  // false on a monochrome display (mode 7)

// --- console text window (coordinates relative to the window, 1-based) ----
extern uint8_t TEXTATTR;
void WINDOW(int x1, int y1, int x2, int y2);
void TEXTCOLOR(int color);       // foreground 0..15, +128 blinks
void TEXTBACKGROUND(int color);  // background 0..7
void CLRSCR();
void GOTOXY(int x, int y);
int WHEREX();
int WHEREY();
// Text output at the cursor: wraps at the window's right edge and scrolls
// only the window when it passes the bottom row. Every byte is a glyph except
// CR (13), LF (10), BS (8) and BEL (7), which act as a teletype does.
void WRITE(std::string_view s);
void WRITELN(std::string_view s = {});
// Line input at the cursor with echo and Backspace; Enter ends it and moves
// the cursor to the start of the next line. At most maxLen characters.
std::string READLN(int maxLen = 255);

// --- cursor ----------------------------------------------------------------
enum CURSORTYPE : uint8_t { CUNORMAL = 0, CUINSERT = 1, CUBLOCK = 2, CUHIDDEN = 3 };
void NORMALCURSOR();
void HIDDENCURSOR();
void SETCURSORSHAPE(CURSORTYPE shape);
CURSORTYPE CURRENTCURSOR();
// Position word: row (0-based) in the high byte, column (0-based) low; the
// type word holds the shape.
void GETCURSORSTATE(uint16_t& position, uint16_t& type);
void RESTORECURSORSTATE(uint16_t position, uint16_t type);
void GOTOXYABS(int col, int row);  // absolute screen place, ignores the window
CursorState cursorState();

// --- time and sound --------------------------------------------------------
void DELAY(unsigned ms);
void SOUND(unsigned hz);
void NOSOUND();

// --- keyboard --------------------------------------------------------------
uint16_t READKEYWORD();  // keys only; mouse clicks are thrown away
bool KEYPRESSED();
// Queues a key word ahead of the keyboard; false (and the key dropped) when
// the 15-key buffer is full.
bool STUFFKEY(uint16_t key);

// --- mouse -----------------------------------------------------------------
bool MOUSEINSTALLED();
void ENABLEEVENTHANDLING();
void SHOWMOUSE();
void HIDEMOUSE();
bool HIDEMOUSEPRIM();  // hides the pointer, returns whether it was shown
void SHOWMOUSEPRIM(bool wasShown);
bool MOUSEVISIBLE();
void MOUSEGOTOXY(int col, int row);
// Waits for a key or a mouse button; a button gives MOUSELFT, MOUSERT or
// MOUSEBOTH with its cell in MOUSEKEYWORDX/Y (relative to MOUSEXLO/YLO, so
// the absolute column is MOUSEXLO + MOUSEKEYWORDX).
uint16_t READKEYORBUTTON();
extern uint8_t MOUSEKEYWORDX;
extern uint8_t MOUSEKEYWORDY;
extern uint8_t MOUSEXLO;
extern uint8_t MOUSEYLO;

// Puts the console state back to how backend().start() describes it; used
// at program start and by tests between runs.
void resetConsole();

}  // namespace tavro
