#include "shell/motor.h"

#include "exercises/sprite.h"
#include "platform/tkcrt.h"
#include "shell/globals.h"
#include "shell/io.h"
#include "tutorial/helpunit.h"

namespace tavro {

const char* const kClosingNotice[] = {
    "Thank you for using TAVRO2, the DOS tutorial.",
    "",
    "Press any key . . . ",
    nullptr,
};

const char* const kIntegrityNotice[9] = {
    "Unauthorized changes have been made to",
    "this program.  (1)  Do not panic.",
    "(2)  If this program is on your hard",
    "disk, erase it.  (3)  Please tell the",
    "TAVRO2 developers.  (4)  Send a copy",
    "on a floppy disk for evaluation to:",
    "TAVRO2 Project, dev@tavro2.local.",
    "(5)  Press",
    "any key to halt the program.",
};

namespace {

constexpr const char* kHelpFileName = "TAVRO2.OVL";

void showFinalScreen() {
  CLRSCR();
  GOTOXY(1, 10);
  if (FATALERRORSTRING.empty()) {
    for (const char* const* line = kClosingNotice; *line; ++line) {
      if (line[1] == nullptr) {
        WRITE(*line);  // the prompt line keeps the cursor behind it
      } else {
        WRITELN(*line);
      }
    }
  } else if (FATALERRORSTRING == "H") {
    WRITELN();
    for (const char* line : kIntegrityNotice) WRITELN(line);
  } else {
    WRITELN(FATALERRORSTRING);
  }
}

void runTutorial() {
  if (MOUSEINSTALLED()) {
    HIDEMOUSE();
    MOUSEGOTOXY(80, 25);
  }
  THESPRITE.DRAW();
  THESPRITE.MOVE(40, 12);
  SHOWHELP(10, 15, 24, 58, 169, 9);
  THESPRITE.MOVE(1, 24);
  THESPRITE.ERASE();
}

}  // namespace

void startProgram() {
  resetConsole();
  startHelpUnit();
}

void RUNMOTOR() {
  HELPINSTALLED = false;
  THESPRITE.SODISPLAYED = false;
  TESTSYSTEM();
  if (FATALERRORSTRING.empty()) {
    GETSYSTEMINFO();
    CHANGESYSTEM();
    INITPROGRAM();
    THESPRITE.INIT();
    INITHELP(kHelpFileName);
    if (FATALERRORSTRING.empty()) {
      HELPINSTALLED = true;
      CHECKHELP(65, ":");
      if (FATALERRORSTRING.empty()) runTutorial();
    }
    if (HELPINSTALLED) FINISHHELP();
    RESTORESYSTEM();
  }
  showFinalScreen();
  WAITFORACTION();
}

}  // namespace tavro
