#pragma once
// Text windows: ABSTRACTWINDOW -> RAWWINDOW -> STACKWINDOW -> COMMANDWINDOW.
//
// A RAWWINDOW is a rectangle of the screen (its interior, absolute 1-based
// corners WXL..WXH, WYL..WYH) with an optional frame one cell outside it.
// DRAW saves every cell it is about to cover (frame and shadows included),
// then draws; ERASE puts those cells back exactly, attributes included.
// A STACKWINDOW also keeps the windows on the screen in a stack; the top one
// is current. A COMMANDWINDOW reads commands from a command processor.
//
// Errors after construction go through GOTERROR: the code becomes the
// window's last error and the window's error routine is called (by default a
// short framed message that waits for a key); the window stays usable.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/tkcmd.h"
#include "platform/tkcolor.h"
#include "platform/tkcrt.h"
#include "platform/tkframe.h"
#include "platform/tkroot.h"

namespace tavro {

// --- window options (WFLAGS) -------------------------------------------------
inline constexpr uint32_t WBORDERED = 0x0001;      // frame one cell outside the interior
inline constexpr uint32_t WCLEAR = 0x0002;         // interior cleared when drawn
inline constexpr uint32_t WSAVECONTENTS = 0x0004;  // keeps its own contents when erased
inline constexpr uint32_t WSOUNDEFFECTS = 0x0010;  // clicks while exploding
inline constexpr uint32_t WALLMOUSEEVENTS = 0x0200;  // a click off every hot spot leaves too

// Unit codes passed to error routines.
inline constexpr uint8_t UCWINDOW = 1;
inline constexpr uint8_t UCCMDWINDOW = 2;
inline constexpr uint8_t UCPICK = 7;

// Message texts.
inline constexpr std::string_view EMNULLERROR = "";
inline constexpr std::string_view EMINSUFFICIENTMEMORY = "Insufficient memory";

// An error routine: shown the unit, the code (it may change it) and the
// message given to GOTERROR (often empty).
using ERRORPROC = void (*)(uint8_t unitCode, uint16_t& errorCode, const std::string& message);
// The routine every window starts with; tests may point it elsewhere.
extern ERRORPROC DEFAULTERRORPROC;
// The toolkit's own routine: a framed message with the code and its meaning
// in plain words, held until a key (or a mouse button) is pressed.
void TKERRORPROC(uint8_t unitCode, uint16_t& errorCode, const std::string& message);
// Plain words for a status code (class removed first), "" when unknown.
std::string ERRORMEANING(uint16_t code);

// Help hook for REQUESTHELP; nothing happens while it is null.
using HELPPROC = void (*)(uint8_t unitCode, uint16_t helpIndex);
extern HELPPROC TKHELPPROC;

class ABSTRACTWINDOW : public ROOT {
 public:
  ABSTRACTWINDOW() = default;
  ABSTRACTWINDOW(const ABSTRACTWINDOW&) = delete;
  ABSTRACTWINDOW& operator=(const ABSTRACTWINDOW&) = delete;

  virtual void DRAW() {}
  virtual void ERASE() {}
  virtual void UPDATECONTENTS() {}
  // Makes the window current and runs PROCESSSELF.
  virtual void PROCESS() { PROCESSSELF(); }
  virtual void PROCESSSELF() {}

  void WOPTIONSON(uint32_t options) { WFLAGS |= options; }
  void WOPTIONSOFF(uint32_t options) { WFLAGS &= ~options; }
  bool WOPTIONSAREON(uint32_t options) const { return (WFLAGS & options) == options; }

  // Sets the last error and calls the error routine with ERRORUNITCODE().
  virtual void GOTERROR(uint16_t code, std::string_view message);
  uint16_t GETLASTERROR() {
    uint16_t e = lastError_;
    lastError_ = 0;
    return e;
  }
  uint16_t RAWERROR() const { return lastError_; }
  void CLEARERRORS() { lastError_ = 0; }
  void SETERRORPROC(ERRORPROC proc) { errorProc_ = proc; }
  virtual uint8_t ERRORUNITCODE() const { return UCWINDOW; }

  uint32_t WFLAGS = 0;
  uint16_t WHELPINDEX = 0;

 protected:
  uint16_t lastError_ = 0;
  ERRORPROC errorProc_ = nullptr;  // null: DEFAULTERRORPROC
};

class RAWWINDOW : public ABSTRACTWINDOW {
 public:
  RAWWINDOW() = default;
  ~RAWWINDOW() override;

  // Interior corners (absolute, 1-based). With WBORDERED the frame lies one
  // cell outside and must stay on the screen; otherwise the interior must.
  // Fails with INITSTATUS 8100 (off the screen), 8501 (corners crossed) or 8
  // (memory for WSAVECONTENTS). Re-initialising a live window DONEs it first.
  bool INITCUSTOM(int x1, int y1, int x2, int y2, const COLORSET& colors, uint32_t options);
  void DONE() override;  // erases the window if it is on the screen

  // Saves the covered cells (frame and shadows included), explodes if
  // enabled, draws frame, shadows and contents. On a window already on the
  // screen it redraws without saving again.
  void DRAW() override;
  // Puts back the covered cells (imploding first if enabled); with
  // WSAVECONTENTS the interior is kept for the next DRAW.
  void ERASE() override;
  // Interior: the contents kept by WSAVECONTENTS, if any; else nothing.
  void UPDATECONTENTS() override;
  void PROCESS() override;
  uint8_t ERRORUNITCODE() const override { return UCWINDOW; }

  bool ISACTIVE() const { return onScreen_; }  // on the screen
  virtual void CLEAR();  // interior to WBACKCHAR in the text attribute
  // Moves the interior's rows: n > 0 moves the contents up, n < 0 down; the
  // rows uncovered are cleared. Nothing outside the interior changes.
  void SCROLLVERT(int n);
  // Window-relative text (row, col 1-based in the interior) in the text
  // attribute, cut at the interior's right edge.
  void WFASTTEXT(std::string_view s, int row, int col);
  void WFASTWRITE(std::string_view s, int row, int col, uint8_t attr);
  // The cursor shape used while this window is current.
  void SETCURSOR(CURSORTYPE shape);
  // Shows the window's cursor shape at its cursor place.
  void applyCursor() const;
  // Framed windows grow from their centre on DRAW and shrink on ERASE, each
  // stage shown for stageDelayMs; 0 turns the effect off.
  void ENABLEEXPLOSIONS(unsigned stageDelayMs);
  void DISABLEEXPLOSIONS() { explodeDelay_ = 0; explosions_ = false; }
  // Number of intermediate stages an explosion of this frame takes.
  int EXPLOSIONSTAGES() const;

  int WIDTH() const { return WXH - WXL + 1; }
  int HEIGHT() const { return WYH - WYL + 1; }
  uint8_t TEXTATTR() const;  // text attribute for the display in use
  const COLORSET& COLORS() const { return colors_; }

  // Header `index` of WFRAME gets `text` and, on the screen, is drawn at once.
  void CHANGEHEADER(uint8_t index, std::string_view text);
  bool RWVALIDMAINHEADER(uint8_t index) const { return WFRAME.VALIDHEADER(index); }
  // Ranges and sliders of every bar of WFRAME; drawn at once on the screen.
  virtual void CHANGEALLSCROLLBARS(long hlo, long hhi, long vlo, long vhi);
  virtual void DRAWALLSLIDERS(long hpos, long vpos);

  // Judges an absolute place against the window (frame, hot spots, bars);
  // POSRESULTS gives the last result.
  void EVALUATEPOS(int x, int y);
  // The same for the last mouse click (MOUSEXLO + MOUSEKEYWORDX, ...).
  void EVALUATEMOUSEPOS();
  void POSRESULTS(FRAMECHARTYPE& framePos, uint8_t& hotCode, long& value) const;
  void POSRESULTS(FRAMECHARTYPE& framePos, uint8_t& hotCode, int32_t& value) const;
  void POSRESULTS(FRAMECHARTYPE& framePos, uint8_t& hotCode, uint32_t& value) const;

  // Interior (absolute).
  uint8_t WXL = 1, WYL = 1, WXH = 1, WYH = 1;
  uint8_t WBACKCHAR = ' ';
  CURSORTYPE WCURSOR = CUHIDDEN;  // applied with WCURSORX/Y when drawn
  uint8_t WCURSORX = 1, WCURSORY = 1;  // absolute
  FRAME WFRAME;

 protected:
  // Cells covered when drawn: the frame (or interior) and the shadows, cut
  // to the screen.
  void coveredRect(int& x1, int& y1, int& x2, int& y2) const;
  void explodeStage(int stage, int stages) const;
  void restoreSaved() const;
  void releaseBuffers();

  COLORSET colors_{};
  bool initialized_ = false;
  bool onScreen_ = false;
  bool explosions_ = false;
  unsigned explodeDelay_ = 0;
  // Screen under the window while it is drawn.
  Cell* saved_ = nullptr;
  int savedX1_ = 0, savedY1_ = 0, savedX2_ = -1, savedY2_ = -1;
  // WSAVECONTENTS: the interior as it was when erased.
  Cell* contents_ = nullptr;
  bool contentsHeld_ = false;
  FRAMEPOS lastPos_{};
};

// Windows come off the screen in the reverse order they went on: erasing one
// that others cover puts its saved cells back over theirs.
class STACKWINDOW : public RAWWINDOW {
 public:
  STACKWINDOW() = default;
  ~STACKWINDOW() override;

  // As RAWWINDOW's; a window still on the screen is erased first.
  bool INITCUSTOM(int x1, int y1, int x2, int y2, const COLORSET& colors, uint32_t options);
  void DONE() override;
  void DRAW() override;   // also puts the window on top of the stack
  // Also takes it off the stack; the window then on top gets its cursor back.
  void ERASE() override;
  bool ISCURRENT() const;  // on the screen and on top of the stack
  bool ONSTACK() const;
  // Brackets direct writes into a drawn window (the mouse pointer is kept
  // off meanwhile). On a window that is not on the screen they change
  // nothing and ACTIVATEWRITE returns false.
  bool ACTIVATEWRITE();
  void DEACTIVATEWRITE();

 private:
  int activeWrites_ = 0;
  bool mouseWasShown_ = false;
};

// The window on top of the stack, nullptr when none is drawn.
STACKWINDOW* CURRENTSTACKWINDOW();
int STACKDEPTH();

class COMMANDWINDOW : public STACKWINDOW {
 public:
  COMMANDWINDOW() = default;

  // A stack window reading commands from cp with errors reported under
  // unitCode.
  bool INITCUSTOM(int x1, int y1, int x2, int y2, const COLORSET& colors, uint32_t options,
                  COMMANDPROCESSOR& cp, uint8_t unitCode);
  using STACKWINDOW::INITCUSTOM;

  // Reads commands until CCQUIT, CCERROR, CCSELECT, a command of 200 or more,
  // or one of the exit set; CWCMD then holds it.
  // Draws the window if needed (CCERROR when that fails), then PROCESSSELF.
  void PROCESS() override;
  void PROCESSSELF() override;
  void GOTERROR(uint16_t code, std::string_view message) override;
  uint8_t ERRORUNITCODE() const override { return CWUNITCODE; }

  // Reads the next command from CWCMDPTR into CWCMD (its key into CWKEY);
  // CCERROR when there is no command processor.
  void GETNEXTCOMMAND();
  uint16_t GETLASTCOMMAND() const { return CWCMD; }
  void SETLASTCOMMAND(uint16_t cmd) { CWCMD = cmd; }
  void SETEXITCOMMANDS(const CMDSET& commands) { exitCommands_ = commands; }
  CMDSET* GETEXITCOMMANDPTR() { return &exitCommands_; }
  // Whether cmd ends processing: CCQUIT, CCERROR, 200 and above, the exit set.
  bool ISEXITCOMMAND(uint16_t cmd) const;
  void REQUESTHELP(uint16_t helpIndex);

  COMMANDPROCESSOR* CWCMDPTR = nullptr;
  uint16_t CWCMD = CCNONE;
  uint16_t CWKEY = 0;
  uint8_t CWUNITCODE = UCCMDWINDOW;

 protected:
  CMDSET exitCommands_{};
};

}  // namespace tavro
