// Clicks of the left button in a shown topic, and the scroll bars' ranges
// and sliders.
//
// The vertical bar measures the offset of the line on the bottom row, from
// SHINITBOTOFS (the topic shown from its start) to SHMAXBOTOFS (its last
// line); the horizontal bar measures SHCURCOL from 1 to SHMAXCOL.

#include <algorithm>

#include "help/helpwindow.h"
#include "platform/tkcrt.h"

namespace tavro {

bool SCROLLINGHELPWINDOW::SHEVALUATEMOUSECMD() {
  EVALUATEMOUSEPOS();
  FRAMECHARTYPE framePos;
  uint8_t hot;
  long value;
  POSRESULTS(framePos, hot, value);
  switch (hot) {
    case HSNONE: {
      if (framePos != FRINSIDEACTIVE) return (WFLAGS & WALLMOUSEEVENTS) != 0;
      const int mx = MOUSEXLO + MOUSEKEYWORDX;
      const int my = MOUSEYLO + MOUSEKEYWORDY;
      bool found;
      uint16_t topic = xrefAt(mx - WXL, my - WYL, found);
      // A first click on a cross-reference only puts the cursor on it.
      if (!found || WCURSORX != mx || WCURSORY != my) {
        SHPOSITIONCURSOR(mx, my);
        return false;
      }
      return followXref(topic);
    }
    case HSDECV:
      if (HWFLAGS & HWMOUSEPAGE) {
        SHPAGEUP();
      } else {
        SHSCROLLUP();
      }
      return false;
    case HSINCV:
      if (HWFLAGS & HWMOUSEPAGE) {
        SHPAGEDN();
      } else {
        SHSCROLLDOWN();
      }
      return false;
    case HSDECH:
      if (SHCURCOL > 1) {
        --SHCURCOL;
        if (WCURSORX < textRight()) ++WCURSORX;
      }
      return false;
    case HSINCH:
      if (SHCURCOL < SHMAXCOL) {
        ++SHCURCOL;
        if (WCURSORX > textLeft()) --WCURSORX;
      }
      return false;
    case HSBAR:
      if (framePos == FRLL || framePos == FRRR) {
        verticalBarDrag(static_cast<uint32_t>(value));
      } else {
        SHCURCOL = std::clamp<int16_t>(static_cast<int16_t>(value & 0xFFFF), 1, SHMAXCOL);
      }
      return false;
    default:
      break;
  }
  if (hot == HWPREVHOTSPOT) {
    if ((hot != HSSPOT || framePos == HWPREVSPOTPOS) && HWSTACK.ELEMENTS() > 0) HWPOPCURTOPIC();
    return false;
  }
  // Another hot spot: the caller acts on it. A click on the frame keeps the
  // place twice, once to return to and once to continue from.
  HWPUSHCURTOPIC();
  if (framePos <= FRRR) HWPUSHCURTOPIC();
  return true;
}

void SCROLLINGHELPWINDOW::verticalBarDrag(uint32_t value) {
  if (SHINITBOTOFS == kNoLine) return;
  if (SHLAST.TEXTOFS < value) {
    while (SHLAST.TEXTOFS < value && stepViewDown()) {
    }
  } else {
    while (SHLAST.TEXTOFS > value && stepViewUp()) {
    }
  }
  SHPRVCOL = 0;
}

void SCROLLINGHELPWINDOW::HWSETUPFORSCROLLBARS() {
  long vlo = 0, vhi = 0;
  if (SHMAXBOTOFS != kNoLine) {
    vlo = SHINITBOTOFS;
    vhi = SHMAXBOTOFS;
  }
  CHANGEALLSCROLLBARS(1, SHMAXCOL, vlo, vhi);
}

void SCROLLINGHELPWINDOW::HWUPDATESCROLLBARS() {
  DRAWALLSLIDERS(SHCURCOL, SHLAST.isLine() ? SHLAST.TEXTOFS : 0);
}

}  // namespace tavro
