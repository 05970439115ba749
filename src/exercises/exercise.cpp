#include "exercises/exercise.h"

#include <string>

#include "exercises/message.h"
#include "exercises/sprite.h"
#include "platform/keys.h"
#include "platform/tkcrt.h"
#include "platform/tkframe.h"
#include "shell/globals.h"
#include "shell/io.h"

namespace tavro {

uint16_t STEPNUMBER = 1;

namespace {

// The glyph's resting place between exercises.
constexpr uint16_t kHomeCol = 40;
constexpr uint16_t kHomeRow = 12;

// A left arrow on the first window jumps past every sequence's end.
constexpr uint16_t kLeaveSequence = 100;

std::string sequenceTitle(uint16_t k, uint16_t n) {
  return std::to_string(k) + " of " + std::to_string(n);
}

void showArrows(bool shown) {
  FRAME& frame = MESSAGEWINDOW.WFRAME;
  frame.DISABLEHEADER(BACKHEADERINDEX, !shown);
  frame.DISABLEHEADER(FORWARDHEADERINDEX, !shown);
  frame.UPDATEFRAME();
}

// A click on one of the arrow headers stands for the arrow key.
uint16_t clickAsKey() {
  MESSAGEWINDOW.EVALUATEMOUSEPOS();
  FRAMECHARTYPE framePos{};
  uint8_t hotCode = 0;
  long value = 0;
  MESSAGEWINDOW.POSRESULTS(framePos, hotCode, value);
  if (hotCode == kBackArrowHotCode) return LEFTARROW;
  if (hotCode == kForwardArrowHotCode) return RIGHTARROW;
  return LEFTMOUSEBUTTON;
}

}  // namespace

void SELECTWORKINGAREA() {
  WINDOW(1, 1, 40, 25);
  TEXTCOLOR(7);
  TEXTBACKGROUND(0);
  RESTORECURSORSTATE(WORKINGCURSORPOSITION, WORKINGCURSORTYPE);
}

std::string promptFor(uint16_t promptType, char drive, std::string_view current) {
  switch (promptType) {
    case 1: return std::string(1, drive) + ">";
    case 2: return std::string(1, drive) + ":\\>";
    case 3: return std::string(kRequestPrompt);
    default: return std::string(current);
  }
}

void NEWPROMPT() {
  WRITELN();
  PROMPTSTRING = promptFor(PROMPTTYPE, CURRENTDRIVE, PROMPTSTRING);
  WRITE(PROMPTSTRING);
  GETCURSORSTATE(WORKINGCURSORPOSITION, WORKINGCURSORTYPE);
}

bool WAITFORSTEP() {
  showArrows(true);
  SELECTWORKINGAREA();
  uint16_t key;
  if (MOUSEINSTALLED()) {
    SHOWMOUSE();
    key = READKEYORBUTTON();
    if (key == LEFTMOUSEBUTTON) key = clickAsKey();
  } else {
    key = READKEYWORD();
  }
  bool moved = false;
  if (key == LEFTARROW) {
    moved = true;
    STEPNUMBER = STEPNUMBER == 1 ? kLeaveSequence : static_cast<uint16_t>(STEPNUMBER - 2);
  } else if (key == RIGHTARROW) {
    moved = true;
  }
  if (MOUSEINSTALLED()) HIDEMOUSE();
  showArrows(false);
  return moved;
}

void CONCLUDEEXERCISE() {
  setMessage(kConcludingMessage);
  DISPLAYMESSAGE(0, 1, "");
  WAITFORSTEP();
  MESSAGEDONE();
}

void runSequence(uint16_t count, const std::function<void(uint16_t)>& showWindow) {
  STEPNUMBER = 1;
  do {
    if (STEPNUMBER <= count) {
      showWindow(STEPNUMBER);
    } else {
      CONCLUDEEXERCISE();
    }
    ++STEPNUMBER;
  } while (STEPNUMBER <= count + 1);
}

void showSequenceWindow(MessageText lines, uint16_t k, uint16_t n,
                        const std::function<void()>& action) {
  setMessage(lines);
  DISPLAYMESSAGE(0, 1, sequenceTitle(k, n));
  if (!WAITFORSTEP() && action) action();
  MESSAGEDONE();
}

void showSingleWindow(MessageText lines) {
  setMessage(lines);
  DISPLAYMESSAGE(0, 1, "1 of 1");
  WAITFORACTION();
  MESSAGEDONE();
}

void TEXTMOVESNOTE() { showSingleWindow(kTextMovesNote); }

void WORKINGAREANOTE() { showSingleWindow(kWorkingAreaNote); }

void ERRORMESSAGENOTE() {
  SELECTWORKINGAREA();
  GOTOXY(1, WHEREY());
  // The glyph's left column lies inside the working area; were it left on
  // the screen, a scroll of the area would carry part of it away and leave
  // the rest behind.
  bool glyphShown = THESPRITE.SODISPLAYED;
  if (glyphShown) THESPRITE.ERASE();
  WRITELN(kNotReadyLine);
  WRITELN(kAbortRetryFailLine);
  NEWPROMPT();
  if (glyphShown) THESPRITE.DRAW();
  showSingleWindow(kErrorMessageNote);
}

void WINDOWSINTRO() {
  runSequence(2, [](uint16_t k) { showSequenceWindow(kWindowsIntro[k - 1], k, 2); });
}

void DOEXERCISE(uint16_t topic) {
  switch (topic) {
    case 10: TEXTMOVESNOTE(); break;
    case 11: WORKINGAREANOTE(); break;
    case 12: ERRORMESSAGENOTE(); break;
    case 13: DRIVEEXERCISE(); break;
    case 14: WINDOWSINTRO(); break;
    case 90: CONTROLCHARTABLE(); break;
    default:
      setMessage(kNoExerciseNotice);
      DISPLAYMESSAGE(0, 0, "");
      WAITFORACTION();
      MESSAGEDONE();
      return;
  }
  THESPRITE.MOVE(kHomeCol, kHomeRow);
}

}  // namespace tavro
