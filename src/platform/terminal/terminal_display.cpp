#include "platform/terminal/terminal_display.h"

#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/cp437.h"
#include "platform/term_glyphs.h"
#include "platform/terminal/terminal_guard.h"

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

std::string capability(const char* name) { return terminal_guard::withoutPadding(tigetstr(name)); }

bool present(const char* name) {
  const char* s = tigetstr(name);
  return s != nullptr && s != reinterpret_cast<const char*>(-1) && *s != '\0';
}

// The capability with its numeric parameters filled in, padding left out.
std::string withParams(const char* name, int a, int b = 0) {
  const char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return {};
  return terminal_guard::withoutPadding(tiparm(s, a, b));
}

// The frame writer's sequences, when the terminal has all it needs.
std::optional<FrameCaps> frameCaps(const TerminalDisplay::Setup& setup) {
  if (!setup.utf8 || !present("cup") || !present("clear") || !present("sgr0")) return std::nullopt;
  bool color = setup.depth != ColorDepth::Mono;
  if (color && (!present("setaf") || !present("setab"))) return std::nullopt;
  FrameCaps caps;
  caps.depth = setup.depth;
  caps.canBlink = setup.canBlink;
  caps.clear = capability("clear");
  caps.reset = capability("sgr0");
  caps.bold = capability("bold");
  caps.blink = capability("blink");
  caps.reverse = capability("rev");
  caps.underline = capability("smul");
  caps.cursorAddress = [](int row, int col) { return withParams("cup", row, col); };
  caps.foreground = [](int c) { return withParams("setaf", c); };
  caps.background = [](int c) { return withParams("setab", c); };
  if (present("csr") && present("ind") && present("ri")) {
    caps.scrollRegion = [](int top, int bottom) { return withParams("csr", top, bottom); };
    caps.scrollForward = capability("ind");
    caps.scrollReverse = capability("ri");
  }
  return caps;
}

void writeAll(const std::string& bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(STDOUT_FILENO, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

}  // namespace

TerminalDisplay::TerminalDisplay(const Setup& setup) : setup_(setup), pairs_(setup.colorPairs) {
  if (std::optional<FrameCaps> caps = frameCaps(setup)) {
    resetBytes_ = caps->reset;
    writer_.emplace(std::move(*caps));
  }
}

void TerminalDisplay::resize(int cols, int rows) {
  cols_ = cols;
  rows_ = rows;
  colOffset_ = cols > kScreenCols ? (cols - kScreenCols) / 2 : 0;
  rowOffset_ = rows > kScreenRows ? (rows - kScreenRows) / 2 : 0;
  repaint_ = true;
  if (writer_) writer_->setGeometry(cols, rows, colOffset_, rowOffset_);
}

void TerminalDisplay::invalidate() {
  repaint_ = true;
  cursorVisibility_ = -1;
  if (writer_) writer_->invalidate();
}

void TerminalDisplay::release() {
  if (writer_) writeAll(resetBytes_);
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
  if (writer_) {
    int visibility = cursor.shape == CursorShape::Hidden ? 0 : cursor.shape == CursorShape::Normal ? 1 : 2;
    // The library shows and hides the cursor at once, so that it restores
    // it on leaving: hidden before the frame, shown after it.
    if (visibility == 0) setCursorVisibility(0);
    frame_.clear();
    writer_->render(screen, all || repaint_, cursor.col, cursor.row, frame_);
    repaint_ = false;
    writeAll(frame_);
    if (visibility != 0) setCursorVisibility(visibility);
    return;
  }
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
  if (writer_) {
    // The library believes the renditions normal; make them so.
    writeAll(resetBytes_);
    writer_->invalidate();
  }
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
