// Drawing the topic text: one line at a time or the whole text area, and the
// extents that the scroll bars and the page indicator are measured against.

#include <algorithm>

#include "help/helpwindow.h"
#include "platform/screen.h"
#include "platform/tkcrt.h"

namespace tavro {

void SCROLLINGHELPWINDOW::SHNEXTLINE(const SHLINEREC& line, SHLINEREC& next) const {
  shNextLine(topicText(), line, next);
}

void SCROLLINGHELPWINDOW::SHPREVLINE(const SHLINEREC& line, SHLINEREC& prev) const {
  shPrevLine(topicText(), line, prev);
}

uint16_t SCROLLINGHELPWINDOW::SHLINELEN(const SHLINEREC& line) const {
  return shLineLen(topicText(), line);
}

void SCROLLINGHELPWINDOW::SHFINDLASTLINE() {
  SHLAST = SHFIRST;
  for (int i = 1; i < HEIGHT() && SHLAST.isLine(); ++i) SHNEXTLINE(SHLAST, SHLAST);
}

void SCROLLINGHELPWINDOW::SHDRAWLINE(uint8_t row, SHLINEREC& line) {
  const int x = textLeft();
  const int y = WYL + row - 1;
  const int width = textRight() - x + 1;
  HighlightAttrs attrs{};
  for (uint8_t m = 0; m < attrs.size(); ++m) attrs[m] = HWSETATTR(m);
  const uint8_t plain = attrs[0];

  bool mouseWasShown = HIDEMOUSEPRIM();
  LineCells cells;
  shLayoutLine(topicText(), line, SHCURCOL, width, attrs, WBACKCHAR, cells);
  if (width > 0) FASTWRITEATTR(cells.chars, y, x, cells.attrs);
  if (HWHELPPAD > 0) {
    FASTFILL(HWHELPPAD, WBACKCHAR, y, WXL, plain);
    FASTFILL(HWHELPPAD, WBACKCHAR, y, WXH - HWHELPPAD + 1, plain);
  }
  SHOWMOUSEPRIM(mouseWasShown);
}

void SCROLLINGHELPWINDOW::HWUPDATEHELP() {
  bool mouseWasShown = HIDEMOUSEPRIM();
  if (HWFLAGS & HWADJUSTSCROLL) SHSETMAXSCROLL();
  SHLINEREC line = SHFIRST;
  const int height = HEIGHT();
  for (int r = 1; r <= height; ++r) {
    if (r == height) SHLAST = line;
    if (!line.isLine()) {
      FASTFILL(WIDTH(), WBACKCHAR, WYL + r - 1, WXL, HWSETATTR(0));
    } else {
      SHDRAWLINE(static_cast<uint8_t>(r), line);
    }
  }
  // The topic loop does the rest itself once it has drawn.
  if (!(HWFLAGS & HWPROCESSINGHELP)) {
    SHINITMAXOFS();
    if (HWMOREREC.HDRNUM != 0xFF) {
      PKRESETMOREREC(HWMOREREC, SHINITBOTOFS < SHMAXBOTOFS);
      updateMoreHeader();
    }
    HWSETUPFORSCROLLBARS();
    HWUPDATESCROLLBARS();
  }
  SHOWMOUSEPRIM(mouseWasShown);
}

void SCROLLINGHELPWINDOW::updateMoreHeader() {
  if (HWMOREREC.HDRNUM == 0xFF) return;
  bool longer = SHINITBOTOFS < SHMAXBOTOFS;
  bool above = SHFIRST.TEXTOFS > 0;
  bool below = SHLAST.TEXTOFS < SHMAXBOTOFS;
  PKUPDATEMOREREC(HWMOREREC, above, below, longer);
}

void SCROLLINGHELPWINDOW::SHINITMAXOFS() {
  SHLINEREC cur;
  shInitFirst(cur);
  SHINITBOTOFS = kNoLine;
  const TopicText text = topicText();
  const int height = HEIGHT();
  int n = 1;
  while (true) {
    if (n == height) SHINITBOTOFS = cur.TEXTOFS;
    SHLINEREC next;
    shNextLine(text, cur, next);
    ++n;
    if (!next.isLine()) break;
    cur = next;
  }
  SHMAXBOTOFS = cur.TEXTOFS;
}

void SCROLLINGHELPWINDOW::SHSETMAXSCROLL() {
  int32_t maxCol = int32_t{file_.maxLineLen()} + 2 - (WIDTH() - 2 * HWHELPPAD);
  SHMAXCOL = static_cast<int16_t>(maxCol);
  if (SHMAXCOL < 1) SHMAXCOL = 1;
  if (SHCURCOL > SHMAXCOL) SHCURCOL = SHMAXCOL;
}

void SCROLLINGHELPWINDOW::SETMAXSCROLL(int16_t maxCol) { SHMAXCOL = maxCol < 1 ? 1 : maxCol; }

}  // namespace tavro
