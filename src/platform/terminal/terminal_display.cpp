#include "platform/terminal/terminal_display.h"

#include <string>

#include "platform/cp437.h"
#include "platform/term_glyphs.h"

// Last: the screen library's key macros would clash with our key names.
#define NCURSES_WIDECHAR 1
#include <curses.h>

namespace tavro {

namespace {

const cchar_t* lineGlyphChar(LineGlyph g) {
  switch (g) {
    case LineGlyph::Horizontal: return WACS_HLINE;
    case LineGlyph::Vertical: return WACS_VLINE;
    case LineGlyph::UpperLeft: return WACS_ULCORNER;
    case LineGlyph::UpperRight: return WACS_URCORNER;
    case LineGlyph::LowerLeft: return WACS_LLCORNER;
    case LineGlyph::LowerRight: return WACS_LRCORNER;
    case LineGlyph::TeeRight: return WACS_LTEE;
    case LineGlyph::TeeLeft: return WACS_RTEE;
    case LineGlyph::TeeDown: return WACS_TTEE;
    case LineGlyph::TeeUp: return WACS_BTEE;
    case LineGlyph::Cross: return WACS_PLUS;
    case LineGlyph::Shade: return WACS_CKBOARD;
    case LineGlyph::Block: return WACS_BLOCK;
    case LineGlyph::Degree: return WACS_DEGREE;
    case LineGlyph::PlusMinus: return WACS_PLMINUS;
    case LineGlyph::Bullet: return WACS_BULLET;
    case LineGlyph::LessEqual: return WACS_LEQUAL;
    case LineGlyph::GreaterEqual: return WACS_GEQUAL;
    case LineGlyph::Pi: return WACS_PI;
    case LineGlyph::Sterling: return WACS_STERLING;
    case LineGlyph::Diamond: return WACS_DIAMOND;
    case LineGlyph::ArrowUp: return WACS_UARROW;
    case LineGlyph::ArrowDown: return WACS_DARROW;
    case LineGlyph::ArrowLeft: return WACS_LARROW;
    case LineGlyph::ArrowRight: return WACS_RARROW;
    default: return nullptr;
  }
}

}  // namespace

TerminalDisplay::TerminalDisplay(const Setup& setup) : setup_(setup), pairs_(setup.colorPairs) {}

void TerminalDisplay::resize(int cols, int rows) {
  cols_ = cols;
  rows_ = rows;
  colOffset_ = cols > kScreenCols ? (cols - kScreenCols) / 2 : 0;
  rowOffset_ = rows > kScreenRows ? (rows - kScreenRows) / 2 : 0;
  repaint_ = true;
}

void TerminalDisplay::invalidate() {
  repaint_ = true;
  cursorVisibility_ = -1;
}

const TerminalDisplay::Look& TerminalDisplay::lookFor(uint8_t attr) {
  Look& look = looks_[attr];
  if (look.known) return look;
  TermStyle style = styleForAttr(attr, setup_.depth, setup_.canBlink);
  attr_t a = A_NORMAL;
  if (style.bold) a |= A_BOLD;
  if (style.blink) a |= A_BLINK;
  if (style.reverse) a |= A_REVERSE;
  if (style.underline) a |= A_UNDERLINE;
  look.attrs = static_cast<unsigned>(a);
  look.hidden = style.hidden;
  if (style.fg >= 0 && style.bg >= 0) {
    bool created = false;
    int pair = pairs_.pairFor(style.fg, style.bg, created);
    if (created) init_pair(static_cast<short>(pair), static_cast<short>(style.fg), static_cast<short>(style.bg));
    look.pair = static_cast<short>(pair);
  }
  look.known = true;
  return look;
}

void TerminalDisplay::setCursorVisibility(int visibility) {
  if (visibility == cursorVisibility_) return;
  if (curs_set(visibility) == ERR && visibility == 2) curs_set(1);
  cursorVisibility_ = visibility;
}

void TerminalDisplay::draw(const VirtualScreen& screen, const CursorState& cursor, bool all) {
  if (!fits()) return;
  if (repaint_) {
    werase(stdscr);
    clearok(curscr, TRUE);
    all = true;
    repaint_ = false;
  }
  cchar_t line[kScreenCols];
  for (int row = 1; row <= kScreenRows; ++row) {
    VirtualScreen::Span span = all ? VirtualScreen::Span{1, kScreenCols} : screen.dirty(row);
    if (span.empty()) continue;
    for (int col = span.lo; col <= span.hi; ++col) {
      const Cell& cell = screen.at(col, row);
      const Look& look = lookFor(cell.attr);
      wchar_t text[2] = {L' ', L'\0'};
      attr_t a = look.attrs;
      if (!look.hidden) {
        if (setup_.utf8) {
          text[0] = static_cast<wchar_t>(cp437ToUnicode(cell.ch));
        } else if (const cchar_t* glyph = lineGlyphChar(cp437LineGlyph(cell.ch))) {
          // The alternate set's character, or the library's ASCII fallback.
          wchar_t glyphText[CCHARW_MAX + 1] = {};
          attr_t glyphAttrs = 0;
          short glyphPair = 0;
          getcchar(glyph, glyphText, &glyphAttrs, &glyphPair, nullptr);
          text[0] = glyphText[0];
          a |= glyphAttrs & A_ALTCHARSET;
        } else {
          text[0] = static_cast<wchar_t>(cp437ToAscii(cell.ch));
        }
      }
      setcchar(&line[col - span.lo], text, a, look.pair, nullptr);
    }
    mvwadd_wchnstr(stdscr, rowOffset_ + row - 1, colOffset_ + span.lo - 1, line, span.hi - span.lo + 1);
  }
  int visibility = cursor.shape == CursorShape::Hidden ? 0 : cursor.shape == CursorShape::Normal ? 1 : 2;
  // Hide before drawing so the cursor is not seen moving; show after.
  if (visibility == 0) setCursorVisibility(0);
  int col = cursor.col < 1 ? 1 : cursor.col > kScreenCols ? kScreenCols : cursor.col;
  int row = cursor.row < 1 ? 1 : cursor.row > kScreenRows ? kScreenRows : cursor.row;
  wmove(stdscr, rowOffset_ + row - 1, colOffset_ + col - 1);
  wnoutrefresh(stdscr);
  doupdate();
  if (visibility != 0) setCursorVisibility(visibility);
}

void TerminalDisplay::drawRequest() {
  std::string text = enlargeRequest(cols_, rows_);
  if (static_cast<int>(text.size()) > cols_) text.resize(static_cast<std::size_t>(cols_ > 0 ? cols_ : 0));
  werase(stdscr);
  clearok(curscr, TRUE);
  setCursorVisibility(0);
  int y = rows_ / 2;
  int x = (cols_ - static_cast<int>(text.size())) / 2;
  mvwaddnstr(stdscr, y, x < 0 ? 0 : x, text.c_str(), static_cast<int>(text.size()));
  wnoutrefresh(stdscr);
  doupdate();
  repaint_ = true;
}

}  // namespace tavro
