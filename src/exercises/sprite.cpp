#include "exercises/sprite.h"

#include <algorithm>
#include <cstdlib>

#include "exercises/halt.h"
#include "platform/screen.h"
#include "platform/tkcrt.h"
#include "platform/tkroot.h"
#include "shell/globals.h"

namespace tavro {

SPRITEOBJECT THESPRITE;

namespace {

constexpr unsigned kStepDelayMs = 20;

// Code page 437 box corners and a double bar: a small box with a lid.
constexpr char kTopRow[] = "\xD5\xCD\xB8";
constexpr char kBottomRow[] = "\xD4\xCD\xBE";
constexpr std::string_view SPRITECOLORATTR = "\x1E\x1E\x1E";
constexpr std::string_view SPRITEMONOATTR = "\x07\x07\x07";

}  // namespace

void FIXX(uint16_t& x) {
  if (x < SOMINX) x = SOMINX;
  if (x > SOMAXX) x = SOMAXX;
}

void FIXY(uint16_t& y) {
  if (y < SOMINY) y = SOMINY;
  if (y > SOMAXY) y = SOMAXY;
}

void SPRITEOBJECT::INIT() {
  SOSTR1 = SOSTR2 = "    ";
  SOATT1 = SOATT2 = "\x1E\x1E\x1E\x1E";
  SOX = 1;
  SOY = 1;
  FIXY(SOY);
  SODISPLAYED = false;
}

void SPRITEOBJECT::saveAndShow() {
  resaveUnderneath();
  std::string_view attrs = USECOLOR() ? SPRITECOLORATTR : SPRITEMONOATTR;
  FASTWRITEATTR(kTopRow, SOY, SOX, attrs);
  FASTWRITEATTR(kBottomRow, SOY + 1, SOX, attrs);
}

void SPRITEOBJECT::restoreUnderneath() {
  FASTWRITEATTR(SOSTR1, SOY, SOX, SOATT1);
  FASTWRITEATTR(SOSTR2, SOY + 1, SOX, SOATT2);
}

void SPRITEOBJECT::DRAW() {
  saveAndShow();
  SODISPLAYED = true;
}

void SPRITEOBJECT::ERASE() {
  restoreUnderneath();
  SODISPLAYED = false;
}

void SPRITEOBJECT::resaveUnderneath() {
  FASTREAD(3, SOY, SOX, SOSTR1);
  FASTREAD(3, SOY + 1, SOX, SOSTR2);
  READATTRIBUTE(3, SOY, SOX, SOATT1);
  READATTRIBUTE(3, SOY + 1, SOX, SOATT2);
}

void SPRITEOBJECT::step(int dx, int dy) {
  DELAY(kStepDelayMs);
  SOWINDOW.ACTIVATEWRITE();
  restoreUnderneath();
  SOX = static_cast<uint16_t>(SOX + dx);
  SOY = static_cast<uint16_t>(SOY + dy);
  saveAndShow();
  SOWINDOW.DEACTIVATEWRITE();
}

void SPRITEOBJECT::MOVE(uint16_t x, uint16_t y) {
  if (!SODISPLAYED) return;
  FIXX(x);
  FIXY(y);
  int dx = static_cast<int>(x) - SOX;
  int dy = static_cast<int>(y) - SOY;
  int sx = dx > 0 ? 1 : -1;
  int sy = dy > 0 ? 1 : -1;
  int diagonal = std::min(std::abs(dx), std::abs(dy));
  int straight = std::abs(std::abs(dx) - std::abs(dy));

  if (!SOWINDOW.INITCUSTOM(1, 1, kScreenCols, kScreenRows, STANDARDCOLORSET, 0)) {
    haltWithStatus("Sprite window failed  ", INITSTATUS);
    return;
  }
  for (int i = 0; i < diagonal; ++i) step(sx, sy);
  if (straight > 0) {
    if (std::abs(dx) > std::abs(dy)) {
      sy = 0;
    } else {
      sx = 0;
    }
    for (int i = 0; i < straight; ++i) step(sx, sy);
  }
  SOWINDOW.DONE();
}

}  // namespace tavro
