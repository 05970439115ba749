#include "exercises/message.h"

#include <algorithm>

#include "exercises/halt.h"
#include "exercises/sprite.h"
#include "platform/tkcrt.h"
#include "platform/tkframe.h"
#include "platform/tkroot.h"
#include "shell/globals.h"

namespace tavro {

MessageLines TM;
STACKWINDOW MESSAGEWINDOW;
uint8_t BACKHEADERINDEX = 0;
uint8_t FORWARDHEADERINDEX = 0;
uint8_t BACKHOTHEADERINDEX = 0;
uint8_t FORWARDHOTHEADERINDEX = 0;

namespace {

constexpr uint8_t kShadowChar = 0xB0;  // light shade
constexpr uint8_t kShadowAttr = 0x07;
constexpr unsigned kExplosionStageMs = 1;
constexpr uint8_t kArrowHeaderWidth = 3;

// Whether MESSAGEWINDOW was built and drawn by the last DISPLAYMESSAGE.
bool windowOpen = false;

}  // namespace

void CLEARMESSAGE() {
  for (int line = 1; line <= MessageLines::kCount; ++line) TM[line].clear();
}

void setMessage(std::span<const std::string_view> lines) {
  CLEARMESSAGE();
  int line = 1;
  for (std::string_view text : lines) {
    if (line > MessageLines::kCount) break;
    TM[line++] = std::string(text);
  }
}

MessagePlacement placeMessage(uint16_t x, uint16_t y) {
  MessagePlacement p{1, 0, x, y};
  for (int line = MessageLines::kCount; line >= 1; --line) {
    if (!TM[line].empty()) {
      p.height = line;
      break;
    }
  }
  for (int line = 1; line <= MessageLines::kCount; ++line) {
    p.width = std::max(p.width, static_cast<int>(TM[line].size()));
  }
  if (x == 0) {
    p.x = 40 - p.width / 2;
    if (p.x == 0) p.x = 1;
    if (y == 1) p.x += 20;
    p.y = 12 - p.height / 2;
    if (p.y == 0) p.y = 1;
  }
  if (p.y > 2) --p.y;
  return p;
}

void DISPLAYMESSAGE(uint16_t x, uint16_t y, std::string_view title) {
  std::string header(title);
  MessagePlacement p = placeMessage(x, y);
  THESPRITE.MOVE(static_cast<uint16_t>(p.x + p.width / 2),
                 static_cast<uint16_t>(p.y + p.height / 2));

  windowOpen = false;
  if (!MESSAGEWINDOW.INITCUSTOM(p.x, p.y, p.x + p.width + 1, p.y + p.height + 1,
                                STANDARDCOLORSET, WBORDERED + WCLEAR + WSAVECONTENTS)) {
    haltWithStatus("Message window failed  ", INITSTATUS);
    return;
  }
  MESSAGEWINDOW.ENABLEEXPLOSIONS(kExplosionStageMs);

  FRAME& frame = MESSAGEWINDOW.WFRAME;
  const int windowWidth = p.width + 2;
  const int windowHeight = p.height + 2;
  frame.ADDCUSTOMSHADOW(kShadowChar, FRBB, 2, 1, windowWidth + 2, 1, kShadowAttr, kShadowAttr);
  frame.ADDCUSTOMSHADOW(kShadowChar, FRRR, 1, 1, 2, windowHeight + 2, kShadowAttr, kShadowAttr);

  if (!header.empty()) frame.ADDHEADER(" " + header + " ", HETC);

  frame.ADDHEADER(" \x1B ", HEBL);
  BACKHEADERINDEX = frame.GETLASTHEADERINDEX();
  if (MOUSEINSTALLED()) {
    frame.ADDHOTHEADER(HEBL, kBackArrowHotCode, kArrowHeaderWidth);
    BACKHOTHEADERINDEX = frame.GETLASTHOTINDEX();
  }
  frame.DISABLEHEADER(BACKHEADERINDEX, true);

  frame.ADDHEADER(" \x1A ", HEBR);
  FORWARDHEADERINDEX = frame.GETLASTHEADERINDEX();
  if (MOUSEINSTALLED()) {
    frame.ADDHOTHEADER(HEBR, kForwardArrowHotCode, kArrowHeaderWidth);
    FORWARDHOTHEADERINDEX = frame.GETLASTHOTINDEX();
  }
  frame.DISABLEHEADER(FORWARDHEADERINDEX, true);

  MESSAGEWINDOW.DRAW();
  windowOpen = true;
  for (int line = 1; line <= p.height; ++line) MESSAGEWINDOW.WFASTTEXT(TM[line], line + 1, 2);
  HIDDENCURSOR();
}

void MESSAGEDONE() {
  if (windowOpen) MESSAGEWINDOW.ERASE();
  windowOpen = false;
  MESSAGEWINDOW.DONE();
}

}  // namespace tavro
