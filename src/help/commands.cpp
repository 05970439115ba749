// The key commands of a shown topic: the dispatcher, cursor and line
// movement, paging, horizontal scrolling and the deferred redraw.
//
// Commands only change the view (cursor, SHFIRST, SHLAST, SHCURCOL, SHPRVCOL,
// SHVERTSCR); the topic loop draws afterwards. A move that is not possible
// leaves everything as it was.

#include <algorithm>

#include "help/helpwindow.h"

namespace tavro {

bool SCROLLINGHELPWINDOW::SHEVALUATECMD() {
  const uint16_t cmd = CWCMD;
  switch (cmd) {
    case CCNONE: return false;
    case CCUP: SHUPLINE(); return false;
    case CCDOWN: SHDOWNLINE(); return false;
    case CCSCROLLUP: SHSCROLLUP(); return false;
    case CCSCROLLDN: SHSCROLLDOWN(); return false;
    case CCLEFT: SHLEFT(); return false;
    case CCRIGHT: SHRIGHT(); return false;
    case CCPAGEUP: SHPAGEUP(); return false;
    case CCPAGEDN: SHPAGEDN(); return false;
    case CCHOME: SHSTARTOFLINE(); return false;
    case CCEND: SHENDOFLINE(); return false;
    case CCTOPOFFILE: SHTOPOFFILE(); return false;
    case CCENDOFFILE: SHENDOFFILE(); return false;
    case CCSCREENTOP: SHSCREENTOP(); return false;
    case CCSCREENBOT: SHSCREENBOT(); return false;
    case CCWORDLEFT: SHWORDLEFT(); return false;
    case CCWORDRIGHT: SHWORDRIGHT(); return false;
    case CCNEXTXREF: SHXREFRIGHT(); return false;
    case CCPREVXREF: SHXREFLEFT(); return false;
    case CCSELECT: return SHSELECTXREF();
    case CCMOUSESEL: return SHEVALUATEMOUSECMD();
    case CCPREVTOPIC:
      if (HWSTACK.ELEMENTS() > 0) HWPOPCURTOPIC();
      return false;
    case CCINDEX: return (HWFLAGS & HWPICKINDEX) ? HWHELPINDEX() : false;
    case CCNESTED: return HWUSERNESTED(*this);
    case CCHELP: REQUESTHELP(WHELPINDEX); return false;
    case CCBLKBEGIN:
    case CCBLKEND:
    case CCBLKTOGGLE:
    case CCBLKCOPY:
      // Block marking is an option this program never turns on; without it
      // these commands do nothing and no block is ever shown.
      return false;
    case CCQUIT: HWPUSHCURTOPIC(); return true;
    default: break;
  }
  if (cmd >= CCUSER0 || (cmd <= 255 && GETEXITCOMMANDPTR()->contains(static_cast<uint8_t>(cmd)))) {
    HWPUSHCURTOPIC();
    return true;
  }
  return false;
}

// ---- lines ----------------------------------------------------------------

void SCROLLINGHELPWINDOW::SHFINDCURLINE(SHLINEREC& line) const {
  line = SHFIRST;
  for (int i = 0; i < WCURSORY - WYL && line.isLine(); ++i) SHNEXTLINE(line, line);
}

void SCROLLINGHELPWINDOW::SHFINDCURPOS(SHLINEREC& line, uint16_t& col) const {
  col = 1;
  int s = HWHELPPAD;
  SHFINDCURLINE(line);
  if (!line.isLine()) return;
  const TopicText text = topicText();
  const int target = WCURSORX - WXL;
  uint32_t ofs = line.TEXTOFS;
  while (true) {
    uint8_t b = text.at(ofs);
    if (isToggle(b)) {
      FLEXTOGGLE(line, b);
    } else if (b == INDEXMARKER) {
      ofs += 2;
    } else if (isLineBreak(b) || b == SECTENDMARK) {
      // Right of the line's end: the end mark, or a blank just before it.
      if (ofs > 0) {
        if (text.at(ofs - 1) == ' ') {
          --ofs;
          --col;
        }
      }
      break;
    } else {
      if (col >= SHCURCOL) {
        if (s == target) break;
        ++s;
      }
      ++col;
    }
    ++ofs;
  }
  line.TEXTOFS = static_cast<uint16_t>(ofs);
}

bool SCROLLINGHELPWINDOW::stepViewDown() {
  if (!SHLAST.isLine()) return false;
  SHLINEREC next;
  SHNEXTLINE(SHLAST, next);
  if (!next.isLine()) return false;
  SHLAST = next;
  SHNEXTLINE(SHFIRST, SHFIRST);
  return true;
}

bool SCROLLINGHELPWINDOW::stepViewUp() {
  if (SHFIRST.TEXTOFS == 0) return false;
  SHPREVLINE(SHFIRST, SHFIRST);
  if (SHLAST.isLine()) {
    SHPREVLINE(SHLAST, SHLAST);
  } else {
    SHFINDLASTLINE();
  }
  return true;
}

// ---- cursor and line movement -----------------------------------------------

void SCROLLINGHELPWINDOW::SHUPLINE() {
  if (WCURSORY > WYL) {
    --WCURSORY;
  } else {
    SHVERTSCR = -1;
  }
}

void SCROLLINGHELPWINDOW::SHDOWNLINE() {
  if (WCURSORY < WYH) {
    SHLINEREC line;
    SHFINDCURLINE(line);
    if (!line.isLine()) return;
    SHNEXTLINE(line, line);
    if (line.isLine()) ++WCURSORY;
  } else {
    SHVERTSCR = 1;
  }
}

void SCROLLINGHELPWINDOW::SHSCROLLUP() {
  if (SHFIRST.TEXTOFS == 0) return;
  if (WCURSORY < WYH) ++WCURSORY;
  SHVERTSCR = -1;
}

void SCROLLINGHELPWINDOW::SHSCROLLDOWN() {
  if (!SHLAST.isLine()) return;
  SHLINEREC next;
  SHNEXTLINE(SHLAST, next);
  if (!next.isLine()) return;
  if (WCURSORY > WYL) --WCURSORY;
  SHVERTSCR = 1;
}

void SCROLLINGHELPWINDOW::SHLEFT() {
  if (WCURSORX > textLeft()) {
    --WCURSORX;
  } else if (SHCURCOL > 1) {
    --SHCURCOL;
  }
}

void SCROLLINGHELPWINDOW::SHRIGHT() {
  if (WCURSORX < textRight()) {
    ++WCURSORX;
  } else if (SHCURCOL < SHMAXCOL) {
    ++SHCURCOL;
  }
}

void SCROLLINGHELPWINDOW::SHPAGEUP() {
  if (SHFIRST.TEXTOFS == 0) {
    WCURSORY = WYL;
    return;
  }
  const int page = HEIGHT() - 1;
  int steps = 0;
  while (steps < page && stepViewUp()) ++steps;
  SHPRVCOL = 0;
  if (steps < page) WCURSORY = WYL;
}

void SCROLLINGHELPWINDOW::SHPAGEDN() {
  if (!SHLAST.isLine()) {
    SHSCREENBOT();
    return;
  }
  const int page = HEIGHT() - 1;
  int steps = 0;
  while (steps < page && stepViewDown()) ++steps;
  SHPRVCOL = 0;
  if (steps < page) SHSCREENBOT();
}

void SCROLLINGHELPWINDOW::SHSCREENTOP() { WCURSORY = WYL; }

void SCROLLINGHELPWINDOW::SHSCREENBOT() {
  SHLINEREC line;
  SHFINDCURLINE(line);
  while (WCURSORY < WYH && line.isLine()) {
    SHNEXTLINE(line, line);
    if (!line.isLine()) break;
    ++WCURSORY;
  }
}

void SCROLLINGHELPWINDOW::SHSTARTOFLINE() {
  WCURSORX = static_cast<uint8_t>(textLeft());
  SHCURCOL = 1;
}

void SCROLLINGHELPWINDOW::SHENDOFLINE() {
  SHLINEREC line;
  SHFINDCURLINE(line);
  if (line.isLine()) SHHORIZSCROLL(SHLINELEN(line) + 1);
}

void SCROLLINGHELPWINDOW::SHTOPOFFILE() {
  WCURSORX = static_cast<uint8_t>(textLeft());
  WCURSORY = WYL;
  if (SHCURCOL != 1 || SHFIRST.TEXTOFS != 0) {
    shInitFirst(SHFIRST);
    SHFINDLASTLINE();
    SHCURCOL = 1;
    SHPRVCOL = 0;
  }
}

void SCROLLINGHELPWINDOW::SHENDOFFILE() {
  if (!SHLAST.isLine()) {
    SHSCREENBOT();
  } else {
    while (stepViewDown()) {
    }
    SHPRVCOL = 0;
    WCURSORY = WYH;
  }
  SHENDOFLINE();
}

void SCROLLINGHELPWINDOW::SHPOSITIONCURSOR(int x, int y) {
  if (x < textLeft() || x > textRight() || y < WYL || y > WYH) return;
  if (y > WCURSORY) {
    SHLINEREC line;
    SHFINDCURLINE(line);
    for (int row = WCURSORY; row < y; ++row) {
      if (!line.isLine()) return;
      SHNEXTLINE(line, line);
    }
    if (!line.isLine()) return;
  }
  WCURSORX = static_cast<uint8_t>(x);
  WCURSORY = static_cast<uint8_t>(y);
}

void SCROLLINGHELPWINDOW::SHHORIZSCROLL(int col) {
  const int xmin = textLeft();
  const int xmax = textRight();
  const int x = col + xmin - SHCURCOL;
  if (x > xmax) {
    SHCURCOL = static_cast<int16_t>(std::min<int>(SHCURCOL + (x - xmax), SHMAXCOL));
    WCURSORX = static_cast<uint8_t>(xmax);
  } else if (x < xmin) {
    SHCURCOL = static_cast<int16_t>(std::max<int>(SHCURCOL - (xmin - x), 1));
    WCURSORX = static_cast<uint8_t>(xmin);
  } else {
    WCURSORX = static_cast<uint8_t>(x);
  }
}

// ---- the deferred redraw ------------------------------------------------------

void SCROLLINGHELPWINDOW::SHUPDATEHELPASNEEDED() {
  if (SHVERTSCR > 0) {
    if (!stepViewDown()) SHVERTSCR = 0;
  } else if (SHVERTSCR < 0) {
    if (!stepViewUp()) SHVERTSCR = 0;
  }
  if (SHCURCOL != SHPRVCOL) {
    HWUPDATEHELP();
    SHPRVCOL = SHCURCOL;
  } else if (SHVERTSCR > 0) {
    SCROLLVERT(SHVERTSCR);
    SHLINEREC line = SHLAST;
    SHDRAWLINE(static_cast<uint8_t>(HEIGHT()), line);
  } else if (SHVERTSCR < 0) {
    SCROLLVERT(SHVERTSCR);
    SHLINEREC line = SHFIRST;
    SHDRAWLINE(1, line);
  }
  SHVERTSCR = 0;
}

}  // namespace tavro
