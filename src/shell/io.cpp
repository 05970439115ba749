#include "shell/io.h"

#include "exercises/message.h"
#include "platform/tkcrt.h"
#include "platform/tkdos.h"
#include "platform/tkheap.h"
#include "shell/globals.h"

namespace tavro {

namespace {

constexpr std::size_t kLeastFreeBlock = 6000;

}  // namespace

void TESTSYSTEM() {
  FATALERRORSTRING.clear();
  if (largestFreeBlock() < kLeastFreeBlock) FATALERRORSTRING = "Fatal error:  Not enough memory.";
}

void GETSYSTEMINFO() {
  REINITCRT();
  MODECHANGED = false;
  FONTCHANGED = false;
  ORIGINALMODE = static_cast<uint16_t>(CURRENTMODE());
  ORIGINALATTRIBUTES = TEXTATTR;
  GETCURSORSTATE(ORIGINALCURSORPOSITION, ORIGINALCURSORTYPE);
  ORIGINALDRIVE = DEFAULTDRIVE();
  CURRENTDRIVE = ORIGINALDRIVE;
}

void CHANGESYSTEM() {
  if (FONT8X8SELECTED()) {
    FONTCHANGED = true;
    SELECTFONT8X8(false);
  }
  if (CURRENTMODE() == 0) {
    TEXTMODE(2);
    MODECHANGED = true;
  } else if (CURRENTMODE() == 1) {
    TEXTMODE(3);
    MODECHANGED = true;
  }
  REINITCRT();
}

void INITPROGRAM() {
  SOUNDON = false;
  if (MOUSEINSTALLED()) ENABLEEVENTHANDLING();
  WINDOW(1, 1, 80, 25);
  TEXTCOLOR(7);
  TEXTBACKGROUND(0);
  CLRSCR();
  NORMALCURSOR();
  PROMPTTYPE = 1;
  PROMPTSTRING = std::string(1, CURRENTDRIVE) + ">";
  WRITE(PROMPTSTRING);
  GETCURSORSTATE(WORKINGCURSORPOSITION, WORKINGCURSORTYPE);
  HIDDENCURSOR();
}

void RESTORESYSTEM() {
  if (MODECHANGED) TEXTMODE(ORIGINALMODE);
  if (FONTCHANGED) SELECTFONT8X8(true);
  TEXTATTR = static_cast<uint8_t>(ORIGINALATTRIBUTES & 0x8F);
  REINITCRT();
  RESTORECURSORSTATE(ORIGINALCURSORPOSITION, ORIGINALCURSORTYPE);
  CLRSCR();
  SELECTDRIVE(ORIGINALDRIVE);
}

bool SURE(int x, int y, const std::string& question) {
  CLEARMESSAGE();
  TM[1] = question;
  DISPLAYMESSAGE(static_cast<uint16_t>(x), static_cast<uint16_t>(y), "");
  uint16_t key = MOUSEINSTALLED() ? READKEYORBUTTON() : READKEYWORD();
  bool yes = key == YESLOWER || key == YESUPPER || key == LEFTMOUSEBUTTON;
  MESSAGEDONE();
  return yes;
}

void WAITFORACTION() {
  if (MOUSEINSTALLED()) {
    READKEYORBUTTON();
  } else {
    READKEYWORD();
  }
}

}  // namespace tavro
