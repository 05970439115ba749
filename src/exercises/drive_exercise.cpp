// The drive-changing exercise: the program types drive changes at the
// simulated prompt with a click per key stroke, then judges three of the
// user's own. No real drive changes; the letter lives only in the prompt.

#include <string>

#include "exercises/exercise.h"
#include "exercises/sprite.h"
#include "platform/screen.h"
#include "platform/tkcrt.h"
#include "platform/tkstring.h"
#include "shell/globals.h"

namespace tavro {

namespace {

constexpr unsigned kKeyGapMs = 300;
constexpr unsigned kClickHz = 2000;
constexpr unsigned kClickMs = 10;
constexpr unsigned kEnterShownMs = 600;
constexpr unsigned kRightPauseMs = 100;
constexpr int kTries = 3;
constexpr int kAreaWidth = 40;
constexpr uint8_t kRightAttr = 0x0F;

// "Right!" goes five columns past the end of the typed row, but never past
// the working area's right edge.
void markRight() {
  int row = cursorState().row - 1;
  std::string typed;
  FASTREAD(kAreaWidth, row, 1, typed);
  std::size_t end = typed.find_last_not_of(' ');
  int last = end == std::string::npos ? 0 : static_cast<int>(end) + 1;
  int col = last < 30 ? last + 5 : 35;
  FASTWRITE(kRightMark, row, col, kRightAttr);
  DELAY(kRightPauseMs);
}

void changeDrive(char drive) {
  CURRENTDRIVE = drive;
  NEWPROMPT();
}

// Typing at the prompt before the first window, with the glyph off the
// screen: it may overlap the working area, whose scrolling would tear it.
template <class F>
void withGlyphHidden(F&& typing) {
  bool shown = THESPRITE.SODISPLAYED;
  if (shown) THESPRITE.ERASE();
  typing();
  if (shown) THESPRITE.DRAW();
}

}  // namespace

void KEYCLICK() {
  DELAY(kKeyGapMs);
  SOUND(kClickHz);
  DELAY(kClickMs);
  NOSOUND();
}

void AUTOTYPE(std::string_view s) {
  if (s.empty()) return;
  for (char c : s) {
    KEYCLICK();
    WRITE(std::string_view(&c, 1));
  }
  AUTOENTER();
}

void AUTOENTER() {
  KEYCLICK();
  WRITE(kEnterMark);
  DELAY(kEnterShownMs);
  const int width = static_cast<int>(kEnterMark.size());
  GOTOXY(WHEREX() - width, WHEREY());
  WRITE(std::string(static_cast<std::size_t>(width), ' '));
  WRITELN();
}

void BADCOMMAND() {
  WRITELN(kBadCommandLine);
  NEWPROMPT();
}

void PRACTICECOMMAND(std::string_view answer) {
  int tries = 0;
  std::string line;
  do {
    line = READLN(255);
    ++tries;
    line = TRIMSPACES(STUPCASE(line));
    if (line == answer) {
      markRight();
    } else {
      WRITELN();
      BADCOMMAND();
      if (tries == kTries) {
        AUTOTYPE(answer);
        line = std::string(answer);
      }
    }
  } while (line != answer);
}

void DRIVEEXERCISE() {
  SELECTWORKINGAREA();
  if (PROMPTTYPE != 1) {
    withGlyphHidden([] {
      AUTOTYPE("PROMPT");
      PROMPTTYPE = 1;
      NEWPROMPT();
    });
  }
  if (CURRENTDRIVE != 'A') {
    withGlyphHidden([] {
      CURRENTDRIVE = 'A';
      AUTOTYPE("A:");
      NEWPROMPT();
    });
  }

  constexpr uint16_t kWindows = 6;
  runSequence(kWindows, [](uint16_t k) {
    std::function<void()> action;
    switch (k) {
      case 2: action = [] { AUTOTYPE("B:"); changeDrive('B'); }; break;
      case 3: action = [] { AUTOTYPE("a:"); changeDrive('A'); }; break;
      case 4: action = [] { PRACTICECOMMAND("C:"); changeDrive('C'); }; break;
      case 5: action = [] { PRACTICECOMMAND("B:"); changeDrive('B'); }; break;
      case 6: action = [] { PRACTICECOMMAND("A:"); changeDrive('A'); }; break;
      default: break;
    }
    showSequenceWindow(kDriveExerciseWindows[k - 1], k, kWindows, action);
  });
}

}  // namespace tavro
