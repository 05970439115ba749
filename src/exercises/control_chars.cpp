// The control-character table: what each of the codes 0-31 and 127 looks
// like as a character on the text screen. The codes go straight into the
// cells, so the screen font's glyph shows, never a line break or a bell.

#include <cstdio>
#include <string>

#include "exercises/exercise.h"
#include "exercises/sprite.h"
#include "platform/screen.h"
#include "platform/tkcrt.h"
#include "shell/globals.h"
#include "shell/io.h"

namespace tavro {

namespace {

constexpr int kFirstTableRow = 3;
constexpr int kDeleteRow = 20;
constexpr int kClosingRow = 22;

}  // namespace

std::string controlTableRow(int k) {
  char left[16];
  char right[16];
  std::snprintf(left, sizeof left, "%4d:  ", k);
  std::snprintf(right, sizeof right, "%2d:  ", k + 16);
  std::string row = left;
  row.push_back(static_cast<char>(k));
  row += "     ";
  row += right;
  row.push_back(static_cast<char>(k + 16));
  return row;
}

std::string controlTableDeleteRow() { return std::string(" 127:  ") + '\x7F'; }

void RESETSCREEN() {
  WINDOW(1, 1, 80, 25);
  TEXTBACKGROUND(0);
  TEXTCOLOR(7);
  CLRSCR();
  WRITE(PROMPTSTRING);
  GETCURSORSTATE(WORKINGCURSORPOSITION, WORKINGCURSORTYPE);
  SELECTWORKINGAREA();
}

void CONTROLCHARTABLE() {
  SELECTWORKINGAREA();
  RESETSCREEN();
  for (int k = 0; k < 16; ++k) FASTTEXT(controlTableRow(k), kFirstTableRow + k, 1);
  FASTTEXT(controlTableDeleteRow(), kDeleteRow, 1);
  FASTTEXT(kPressAnyKeyLine, kClosingRow, 1);
  WAITFORACTION();
  RESETSCREEN();
  // The clears wiped the glyph's image while it still counts as shown; what
  // it kept from before the table must not come back when it next moves.
  if (THESPRITE.SODISPLAYED) THESPRITE.resaveUnderneath();
}

}  // namespace tavro
