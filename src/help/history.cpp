// The scrolling help window's creation, its history of visited places and
// the topic loop.
//
// While the loop runs, the current place lives in the window's fields
// (HWCURTOPIC, SHFIRST, SHLAST, SHCURCOL, the cursor) and the history holds
// only the places visited before it. Leaving the loop puts the current place
// back on top, so the next run continues where the user stopped.

#include <algorithm>
#include <string>

#include "help/helpwindow.h"
#include "platform/tkcrt.h"

namespace tavro {

namespace {

bool sendNothing(SCROLLINGHELPWINDOW& /*window*/, uint16_t /*begin*/, uint16_t /*end*/) {
  return false;
}

}  // namespace

// ---- creation -------------------------------------------------------------------

bool SCROLLINGHELPWINDOW::INITCUSTOM(int x1, int y1, int x2, int y2, const COLORSET& colors,
                                     uint32_t options, const std::string& fileName,
                                     PICKORIENTPROC orientation) {
  return INITDELUXE(x1, y1, x2, y2, colors, options, fileName, orientation, DEFHELPOPTIONS);
}

bool SCROLLINGHELPWINDOW::INITDELUXE(int x1, int y1, int x2, int y2, const COLORSET& colors,
                                     uint32_t options, const std::string& fileName,
                                     PICKORIENTPROC orientation, uint16_t helpOptions) {
  // No room yet, so that a failure further on can always be undone.
  HWSTACK.INIT(0);
  if (!ABSTRACTHELPWINDOW::INITDELUXE(x1, y1, x2, y2, colors, options, fileName, orientation,
                                      helpOptions)) {
    return false;
  }
  uint16_t status = SHFINALINIT();
  if (status != 0) {
    DONE();
    INITSTATUS = status;
    return false;
  }
  SHBLOCKCOLOR = colors.BLOCKCOLOR;
  SHBLOCKMONO = colors.BLOCKMONO;
  return true;
}

uint16_t SCROLLINGHELPWINDOW::SHFINALINIT() {
  if (!HWSTACK.INIT(MAXPREVIOUSTOPICS)) return ECOUTOFMEMORY;
  if (HWFLAGS & HWADJUSTSCROLL) {
    SHSETMAXSCROLL();
  } else {
    SETMAXSCROLL(30000);
  }
  HWCURSOR = CUNORMAL;
  SHBLOCKBEGIN = SHBLOCKEND = 0;
  SHBLOCKON = false;
  SHSEND = sendNothing;
  return 0;
}

// ---- history --------------------------------------------------------------------

void SCROLLINGHELPWINDOW::HWNEWTOPIC(uint16_t topic) {
  HWCURTOPIC = topic;
  shInitFirst(SHFIRST);
  SHLAST.TEXTOFS = kNoLine;
  SHCURCOL = 1;
  WCURSORX = static_cast<uint8_t>(textLeft());
  WCURSORY = WYL;
  SHPRVCOL = 0;
  SHVERTSCR = 0;
}

void SCROLLINGHELPWINDOW::HWPUSHNEWTOPIC(uint16_t topic) {
  SHSTACKREC place;
  place.STOPIC = topic;
  shInitFirst(place.FIRST);
  place.LAST.TEXTOFS = kNoLine;
  place.HOROFS = 1;
  place.CURSX = static_cast<uint8_t>(HWHELPPAD + 1);
  place.CURSY = 1;
  HWSTACK.PUSHTAIL(place);
}

void SCROLLINGHELPWINDOW::HWPUSHCURTOPIC() {
  SHSTACKREC place;
  place.STOPIC = HWCURTOPIC;
  place.FIRST = SHFIRST;
  place.LAST = SHLAST;
  place.HOROFS = SHCURCOL;
  place.CURSX = static_cast<uint8_t>(WCURSORX - WXL + 1);
  place.CURSY = static_cast<uint8_t>(WCURSORY - WYL + 1);
  HWSTACK.PUSHTAIL(place);
}

void SCROLLINGHELPWINDOW::HWPOPCURTOPIC() {
  SHSTACKREC place;
  HWSTACK.POPTAIL(place);
  if (HWSTACK.GETSTATUS() != 0) return;
  HWCURTOPIC = place.STOPIC;
  SHFIRST = place.FIRST;
  SHLAST = place.LAST;
  SHCURCOL = place.HOROFS;
  SHPRVCOL = 0;
  // A place saved in a larger window keeps its cursor on the text columns
  // and rows of this one.
  const int cx = std::clamp<int>(place.CURSX, HWHELPPAD + 1, std::max(HWHELPPAD + 1, WIDTH() - HWHELPPAD));
  const int cy = std::clamp<int>(place.CURSY, 1, HEIGHT());
  WCURSORX = static_cast<uint8_t>(WXL + cx - 1);
  WCURSORY = static_cast<uint8_t>(WYL + cy - 1);
  // Whichever cursor the next mode switch makes active gets the place.
  HWCURSORX = WCURSORX;
  HWCURSORY = WCURSORY;
}

// ---- the topic loop -------------------------------------------------------------

void SCROLLINGHELPWINDOW::HWSHOWTOPTOPIC() {
  HWPOPCURTOPIC();
  if (HWCURTOPIC == 0) {
    HWPICKHELPTOPIC();
    return;
  }
  if (HWFLAGS & HWPROCESSINGHELP) return;
  HWFLAGS |= HWPROCESSINGHELP;

  if (CWCMDPTR && CWCMDPTR->MOUSEENABLED()) SHOWMOUSE();
  PKSELECTCOLORHALF();
  HWSETHELPMODE(true);
  SHPRVCOL = 0;

  bool exit = false;
  bool failed = false;
  do {
    if (HWCURTOPIC != HWPRVTOPIC) {
      uint16_t status = HWLOADTOPIC();
      std::string header;
      if (status == 0) {
        SHBLOCKBEGIN = SHBLOCKEND = 0;
        SHBLOCKON = false;
        SHINITMAXOFS();
        if (HWMOREREC.HDRNUM != 0xFF) PKRESETMOREREC(HWMOREREC, SHINITBOTOFS < SHMAXBOTOFS);
        HWSETUPFORSCROLLBARS();
        if (HWTOPICHDR != 0xFF) status = HWGETHEADERSTRING(header);
      }
      if (status != 0) {
        // The buffer may hold part of the failed topic: the topic shown before
        // becomes current again and is read anew before it is shown. The
        // failed place is not kept; the place pushed before it (if any) is on
        // top of the history, so the next run returns there.
        HWCURTOPIC = HWPRVTOPIC;
        HWPRVTOPIC = 0;
        GOTERROR(status, EMNULLERROR);
        // The command that led here is no longer what ended the loop: CCNONE
        // tells the caller that nothing is to be done, and its next run of
        // the window shows the place the user left.
        CWCMD = CCNONE;
        failed = true;
        break;
      }
      if (HWTOPICHDR != 0xFF) HWCHANGEHEADER(HWTOPICHDR, header);
      SHPRVCOL = 0;
      SHVERTSCR = 0;
      HWPRVTOPIC = HWCURTOPIC;
    }

    if (SHCURCOL != SHPRVCOL || SHVERTSCR != 0) {
      if (ISCURRENT()) {
        SHUPDATEHELPASNEEDED();
      } else {
        // Only an error of this drawing ends the loop, not one reported earlier.
        CLEARERRORS();
        DRAW();
        if (RAWERROR() != 0) {
          failed = true;
          break;
        }
        HWFLAGS &= static_cast<uint16_t>(~HWMODECHANGEPENDING);
        SHPRVCOL = SHCURCOL;
        SHVERTSCR = 0;
      }
      updateMoreHeader();
      if (HWFLAGS & HWMODECHANGEPENDING) {
        HWFRAME.ERASESHADOWS();
        WFRAME.DRAW();
        HWFLAGS &= static_cast<uint16_t>(~HWMODECHANGEPENDING);
      }
      HWUPDATESCROLLBARS();
    }

    GOTOXYABS(WCURSORX, WCURSORY);
    PREMOVE();
    GETNEXTCOMMAND();
    exit = SHEVALUATECMD();
  } while (!exit && CWCMD != CCERROR);

  if (!failed && (HWFLAGS & HWCLEARSTACKATEXIT)) HWSTACK.CLEAR();
  HWFLAGS &= static_cast<uint16_t>(~HWPROCESSINGHELP);
}

}  // namespace tavro
