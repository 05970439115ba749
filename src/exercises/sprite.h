#pragma once
// The pointer glyph: a 3x2 box drawn straight into the screen cells, which
// glides cell by cell to a new place (diagonally first, then straight) to
// draw the eye to the next message. It never owns the cells it covers: it
// keeps the characters and attributes underneath and puts them back.

#include <cstdint>
#include <string>

#include "platform/tkwindow.h"

namespace tavro {

// Range of the glyph's top-left cell that keeps all of it on the screen.
inline constexpr uint16_t SOMINX = 1;
inline constexpr uint16_t SOMINY = 1;
inline constexpr uint16_t SOMAXX = 78;
inline constexpr uint16_t SOMAXY = 24;

void FIXX(uint16_t& x);
void FIXY(uint16_t& y);

struct SPRITEOBJECT {
  uint16_t SOX = 1;  // top-left cell, 1-based
  uint16_t SOY = 1;
  std::string SOSTR1;  // characters under the top and bottom rows
  std::string SOSTR2;
  std::string SOATT1;  // their attributes, one byte per character
  std::string SOATT2;
  bool SODISPLAYED = false;
  // Exists only while MOVE runs; never drawn.
  STACKWINDOW SOWINDOW;

  // Only while hidden.
  void DRAW();
  // Only while shown.
  void ERASE();
  void INIT();
  // Glides the shown glyph to (x, y), clamped; does nothing while hidden.
  void MOVE(uint16_t x, uint16_t y);

  // Takes what is on the screen under the glyph now as what it covers. For
  // a caller that has just cleared the screen under a glyph that still
  // counts as shown: its saved cells are stale and must not come back.
  void resaveUnderneath();

 private:
  void saveAndShow();
  void restoreUnderneath();
  void step(int dx, int dy);
};

extern SPRITEOBJECT THESPRITE;

}  // namespace tavro
