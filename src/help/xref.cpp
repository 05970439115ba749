// Moving the cursor by words and between cross-references, and following the
// cross-reference under the cursor.
//
// A word is a run of characters other than the blank. A cross-reference is
// the text between an opening and a closing XREFTOGGLE; its target topic is
// stored in the two bytes after the INDEXMARKER right in front of it. Every
// scan keeps the highlight stack so that it can tell an opening toggle from a
// closing one in either direction, and places the cursor through
// SHHORIZSCROLL, which scrolls sideways only as far as it must.

#include "help/helpwindow.h"

namespace tavro {

namespace {

// True when a cross-reference is open at this place, also with a highlight
// nested inside it.
bool insideXref(const SHLINEREC& line) {
  for (int i = 1; i <= line.FLEXSP; ++i) {
    if (line.FLEXSTK[i] == XREFTOGGLE) return true;
  }
  return false;
}

}  // namespace

// ---- words ------------------------------------------------------------------

void SCROLLINGHELPWINDOW::SHWORDLEFT() {
  SHLINEREC line;
  uint16_t col16;
  SHFINDCURPOS(line, col16);
  if (!line.isLine() || line.TEXTOFS == 0) return;
  int col = col16;
  if (col == 1) {
    if (WCURSORX == textLeft() && SHCURCOL == 1) {
      SHLINEREC cur, prev;
      SHFINDCURLINE(cur);
      SHPREVLINE(cur, prev);
      if (!prev.isLine()) return;
      SHHORIZSCROLL(SHLINELEN(prev) + 1);
      if (WCURSORY > WYL) {
        --WCURSORY;
      } else {
        SHVERTSCR = -1;
      }
    } else {
      SHHORIZSCROLL(1);
    }
    return;
  }

  enum class State { First, Separators, Word } state = State::First;
  const TopicText text = topicText();
  const uint16_t start = line.TEXTOFS;
  uint16_t pos = start;
  while (true) {
    uint8_t b = text.at(pos);
    if (b == ATTR1TOGGLE || b == ATTR2TOGGLE || b == ATTR3TOGGLE) {
      FLEXTOGGLE(line, b);
    } else if (b == XREFTOGGLE) {
      FLEXTOGGLE(line, b);
      if (line.innermost() != XREFTOGGLE) pos = pos >= 2 ? static_cast<uint16_t>(pos - 2) : 0;
    } else if (b == INDEXMARKER) {
      // the topic number was stepped over with its toggle
    } else if (isLineBreak(b) || b == SECTENDMARK) {
      if (state != State::First || pos != start) {
        SHHORIZSCROLL(1);
        return;
      }
      --col;
    } else {
      if (state == State::Word && SHSEPARATOR(b)) {
        SHHORIZSCROLL(col + 1);
        return;
      }
      if (state == State::First) {
        state = State::Separators;
      } else if (!SHSEPARATOR(b)) {
        state = State::Word;
      }
      --col;
    }
    if (pos == 0) {
      // The start of the text ends the scan like a line end.
      SHHORIZSCROLL(1);
      return;
    }
    --pos;
  }
}

void SCROLLINGHELPWINDOW::SHWORDRIGHT() {
  SHLINEREC line;
  uint16_t col16;
  SHFINDCURPOS(line, col16);
  if (!line.isLine()) return;
  const TopicText text = topicText();
  int col = col16;
  const int start = col;
  uint32_t ofs = line.TEXTOFS;
  bool inSeparators = SHSEPARATOR(text.at(ofs));
  while (true) {
    uint8_t b = text.at(ofs);
    if (isToggle(b)) {
      // no column
    } else if (b == INDEXMARKER) {
      ofs += 2;
    } else if (isLineBreak(b) || b == SECTENDMARK) {
      while (col > 1 && ofs > 0 && text.at(ofs - 1) == ' ') {
        --ofs;
        --col;
      }
      if (col > start) {
        SHHORIZSCROLL(col);
      } else if (b != SECTENDMARK) {
        WCURSORX = static_cast<uint8_t>(textLeft());
        SHCURCOL = 1;
        if (WCURSORY < WYH) {
          ++WCURSORY;
        } else {
          SHVERTSCR = 1;
        }
      }
      return;
    } else {
      if (inSeparators && !SHSEPARATOR(b)) {
        SHHORIZSCROLL(col);
        return;
      }
      if (SHSEPARATOR(b)) inSeparators = true;
      ++col;
    }
    ++ofs;
  }
}

// ---- cross-references -----------------------------------------------------------

uint16_t SCROLLINGHELPWINDOW::xrefAt(int x, int y, bool& found) const {
  found = false;
  if (!SHFIRST.isLine()) return kNoTopic;
  const TopicText text = topicText();
  int row = 0;
  int col = 1;
  int s = HWHELPPAD;
  bool inXref = insideXref(SHFIRST);
  // A reference whose topic number lies above the top row is not known.
  bool known = false;
  uint16_t topic = kNoTopic;
  uint32_t ofs = SHFIRST.TEXTOFS;
  while (true) {
    uint8_t b = text.at(ofs);
    if (b == XREFTOGGLE) {
      inXref = !inXref;
    } else if (b == ATTR1TOGGLE || b == ATTR2TOGGLE || b == ATTR3TOGGLE) {
      // highlights do not matter here
    } else if (b == INDEXMARKER) {
      topic = static_cast<uint16_t>(text.at(ofs + 1) | (text.at(ofs + 2) << 8));
      known = true;
      ofs += 2;
    } else if (isLineBreak(b)) {
      ++row;
      col = 1;
      s = HWHELPPAD;
      if (row > y) return kNoTopic;
    } else if (b == SECTENDMARK) {
      return kNoTopic;
    } else {
      if (col >= SHCURCOL) {
        if (inXref && row == y && s == x) {
          found = known;
          return topic;
        }
        ++s;
      }
      ++col;
    }
    ++ofs;
  }
}

// A damaged file may name topic 0xFFFF: such a reference is still found
// (and its load then fails), though the answer here cannot tell it apart.
uint16_t SCROLLINGHELPWINDOW::SHFINDXREFTOPIC(int x, int y) const {
  bool found;
  uint16_t topic = xrefAt(x, y, found);
  return found ? topic : kNoTopic;
}

uint16_t SCROLLINGHELPWINDOW::CURRENTXREFTOPIC() {
  return SHFINDXREFTOPIC(WCURSORX - WXL, WCURSORY - WYL);
}

bool SCROLLINGHELPWINDOW::SHSELECTXREF() {
  bool found;
  uint16_t topic = xrefAt(WCURSORX - WXL, WCURSORY - WYL, found);
  return found && followXref(topic);
}

bool SCROLLINGHELPWINDOW::followXref(uint16_t topic) {
  if (topic == XREFFORINDEX) return HWHELPINDEX();
  HWPUSHCURTOPIC();
  HWNEWTOPIC(topic);
  return false;
}

void SCROLLINGHELPWINDOW::SHXREFRIGHT() {
  SHLINEREC line;
  uint16_t col16;
  SHFINDCURPOS(line, col16);
  if (!line.isLine()) return;
  const TopicText text = topicText();
  const uint8_t keptRow = WCURSORY;
  const int16_t keptCurCol = SHCURCOL;
  int col = col16;
  int down = 0;
  bool inside = insideXref(line);
  bool open = false;
  uint32_t ofs = line.TEXTOFS;
  while (true) {
    uint8_t b = text.at(ofs);
    if (b == XREFTOGGLE) {
      if (inside) {
        inside = false;
      } else {
        open = !open;
        if (open) {
          SHHORIZSCROLL(col);
          break;
        }
      }
    } else if (b == INDEXMARKER) {
      ofs += 2;
    } else if (isLineBreak(b)) {
      SHCURCOL = 1;
      col = 1;
      if (WCURSORY < WYH) {
        ++WCURSORY;
      } else {
        ++down;
      }
    } else if (b == SECTENDMARK) {
      WCURSORY = keptRow;
      SHCURCOL = keptCurCol;
      down = 0;
      break;
    } else if (!isToggle(b)) {
      ++col;
    }
    ++ofs;
  }
  for (; down > 0; --down) {
    if (!stepViewDown()) break;
    SHPRVCOL = 0;
  }
}

void SCROLLINGHELPWINDOW::SHXREFLEFT() {
  SHLINEREC cur;
  SHFINDCURLINE(cur);
  if (!cur.isLine()) return;
  const int len = SHLINELEN(cur);
  SHLINEREC line;
  uint16_t col16;
  SHFINDCURPOS(line, col16);
  if (!line.isLine()) return;
  const TopicText text = topicText();
  int col = col16;
  int pos = line.TEXTOFS;
  if (col > len) {
    pos -= col - len;
    if (pos < 0) pos = 0;
    col = len;
  }
  // Where the cursor goes back to when nothing is found: where it was, or
  // the start of the cross-reference it was in.
  uint8_t keptRow = WCURSORY;
  uint8_t keptX = WCURSORX;
  int16_t keptCurCol = SHCURCOL;
  int keptUp = 0;
  int up = 0;
  bool inside = insideXref(line);
  bool open = inside;
  while (true) {
    uint8_t b = pos == 0 ? SECTENDMARK : text.at(static_cast<uint32_t>(pos));
    if (b == XREFTOGGLE) {
      FLEXTOGGLE(line, b);
      if (inside) {
        inside = open = false;
        SHHORIZSCROLL(col + 1);
        keptRow = WCURSORY;
        keptX = WCURSORX;
        keptCurCol = SHCURCOL;
        keptUp = up;
        pos = pos >= 2 ? pos - 2 : 0;
      } else {
        open = !open;
        if (!open) {
          SHHORIZSCROLL(col + 1);
          break;
        }
      }
    } else if (b == ATTR1TOGGLE || b == ATTR2TOGGLE || b == ATTR3TOGGLE) {
      FLEXTOGGLE(line, b);
    } else if (b == INDEXMARKER) {
      // passed over
    } else if (isLineBreak(b)) {
      SHLINEREC here = line;
      here.TEXTOFS = static_cast<uint16_t>(pos + 1);
      SHLINEREC prev;
      SHPREVLINE(here, prev);
      col = SHLINELEN(prev);
      // Go on from the last non-blank byte of that line (from the break
      // before it when the line is empty or blank).
      int p = pos - 1;
      while (p >= prev.TEXTOFS && text.at(static_cast<uint32_t>(p)) == ' ') --p;
      if (WCURSORY > WYL) {
        --WCURSORY;
      } else {
        --up;
      }
      pos = p < 0 ? 0 : p;
      continue;
    } else if (b == SECTENDMARK) {
      WCURSORY = keptRow;
      WCURSORX = keptX;
      SHCURCOL = keptCurCol;
      up = keptUp;
      break;
    } else {
      --col;
    }
    --pos;
    if (pos < 0) pos = 0;
  }
  for (; up < 0; ++up) {
    if (!stepViewUp()) break;
    SHPRVCOL = 0;
  }
}

}  // namespace tavro
