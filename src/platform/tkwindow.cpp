#include "platform/tkwindow.h"

#include <algorithm>
#include <cstdlib>

#include "platform/tkheap.h"

namespace tavro {

// --- ABSTRACTWINDOW ------------------------------------------------------------

void ABSTRACTWINDOW::GOTERROR(uint16_t code, std::string_view message) {
  lastError_ = code;
  ERRORPROC proc = errorProc_ != nullptr ? errorProc_ : DEFAULTERRORPROC;
  if (proc == nullptr) return;
  uint16_t shown = code;
  proc(ERRORUNITCODE(), shown, std::string(message));
}

// --- RAWWINDOW -----------------------------------------------------------------

RAWWINDOW::~RAWWINDOW() { releaseBuffers(); }

bool RAWWINDOW::INITCUSTOM(int x1, int y1, int x2, int y2, const COLORSET& colors, uint32_t options) {
  if (initialized_ || onScreen_) RAWWINDOW::DONE();
  if (x2 < x1 || y2 < y1) {
    INITSTATUS = ECBADPARAM;
    return false;
  }
  const int border = (options & WBORDERED) != 0 ? 1 : 0;
  if (x1 - border < 1 || y1 - border < 1 || x2 + border > kScreenCols || y2 + border > kScreenRows) {
    INITSTATUS = ECWINCOORDINATES;
    return false;
  }
  WXL = static_cast<uint8_t>(x1);
  WYL = static_cast<uint8_t>(y1);
  WXH = static_cast<uint8_t>(x2);
  WYH = static_cast<uint8_t>(y2);
  WFLAGS = options;
  WBACKCHAR = ' ';
  WCURSOR = CUHIDDEN;
  WCURSORX = WXL;
  WCURSORY = WYL;
  WHELPINDEX = 0;
  colors_ = colors;
  lastError_ = 0;
  errorProc_ = nullptr;
  explosions_ = false;
  explodeDelay_ = 0;
  contentsHeld_ = false;
  WFRAME.INIT(x1 - border, y1 - border, x2 + border, y2 + border, colors, border != 0);
  if ((options & WSAVECONTENTS) != 0) {
    void* p = nullptr;
    if (!GETMEMCHECK(p, sizeof(Cell) * WIDTH() * HEIGHT())) {
      WFRAME.DONE();
      INITSTATUS = ECOUTOFMEMORY;
      return false;
    }
    contents_ = static_cast<Cell*>(p);
  }
  initialized_ = true;
  return true;
}

void RAWWINDOW::releaseBuffers() {
  if (saved_ != nullptr) {
    const int cells = (savedX2_ - savedX1_ + 1) * (savedY2_ - savedY1_ + 1);
    FREEMEMCHECK(saved_, sizeof(Cell) * cells);
  }
  if (contents_ != nullptr) FREEMEMCHECK(contents_, sizeof(Cell) * WIDTH() * HEIGHT());
  saved_ = nullptr;
  contents_ = nullptr;
  contentsHeld_ = false;
}

void RAWWINDOW::DONE() {
  if (onScreen_) RAWWINDOW::ERASE();
  releaseBuffers();
  WFRAME.DONE();
  initialized_ = false;
}

uint8_t RAWWINDOW::TEXTATTR() const { return pickAttr(colors_.TEXTCOLOR, colors_.TEXTMONO); }

void RAWWINDOW::coveredRect(int& x1, int& y1, int& x2, int& y2) const {
  x1 = WFRAME.FRXL;
  y1 = WFRAME.FRYL;
  x2 = WFRAME.FRXH;
  y2 = WFRAME.FRYH;
  WFRAME.ADDSHADOWBOUNDS(x1, y1, x2, y2);
  x1 = std::max(x1, 1);
  y1 = std::max(y1, 1);
  x2 = std::min(x2, kScreenCols);
  y2 = std::min(y2, kScreenRows);
}

void RAWWINDOW::applyCursor() const {
  GOTOXYABS(WCURSORX, WCURSORY);
  SETCURSORSHAPE(WCURSOR);
}

void RAWWINDOW::SETCURSOR(CURSORTYPE shape) {
  WCURSOR = shape;
  if (onScreen_) SETCURSORSHAPE(shape);
}

void RAWWINDOW::ENABLEEXPLOSIONS(unsigned stageDelayMs) {
  explodeDelay_ = stageDelayMs;
  explosions_ = stageDelayMs > 0;
}

int RAWWINDOW::EXPLOSIONSTAGES() const {
  if (!explosions_ || !WFRAME.BORDERED()) return 0;
  return std::max(1, (WFRAME.FRYH - WFRAME.FRYL + 1) / 2);
}

// Stage `stage` of `total` (total being the finished frame): a box around
// the centre, grown in proportion on each side, its inside blank.
void RAWWINDOW::explodeStage(int stage, int total) const {
  const FRAME& f = WFRAME;
  const int cxl = (f.FRXL + f.FRXH) / 2, cxr = (f.FRXL + f.FRXH + 1) / 2;
  const int cyl = (f.FRYL + f.FRYH) / 2, cyr = (f.FRYL + f.FRYH + 1) / 2;
  const int x1 = cxl - (cxl - f.FRXL) * stage / total;
  const int x2 = cxr + (f.FRXH - cxr) * stage / total;
  const int y1 = cyl - (cyl - f.FRYL) * stage / total;
  const int y2 = cyr + (f.FRYH - cyr) * stage / total;
  const uint8_t frameAttr = f.FRAMEATTR();
  const uint8_t textAttr = TEXTATTR();
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      const bool edgeX = x == x1 || x == x2, edgeY = y == y1 || y == y2;
      Cell c{' ', textAttr};
      if (x2 > x1 && y2 > y1 && (edgeX || edgeY)) {
        FRAMECHARTYPE which = edgeX && edgeY ? (x == x1 ? (y == y1 ? FRTL : FRBL) : (y == y1 ? FRTR : FRBR))
                              : edgeY       ? (y == y1 ? FRTT : FRBB)
                                            : (x == x1 ? FRLL : FRRR);
        c = {f.FRAMECHAR(which), frameAttr};
      }
      screen().put(x, y, c);
    }
  }
}

void RAWWINDOW::restoreSaved() const {
  if (saved_ == nullptr) return;
  const int w = savedX2_ - savedX1_ + 1;
  for (int y = savedY1_; y <= savedY2_; ++y) {
    for (int x = savedX1_; x <= savedX2_; ++x) {
      // The box also holds the corners the shadows leave free; those cells
      // were never covered and may have changed since.
      const bool inFrame = x >= WFRAME.FRXL && x <= WFRAME.FRXH && y >= WFRAME.FRYL && y <= WFRAME.FRYH;
      if (inFrame || WFRAME.SHADOWCOVERS(x, y)) screen().put(x, y, saved_[(y - savedY1_) * w + (x - savedX1_)]);
    }
  }
}

void RAWWINDOW::DRAW() {
  if (!initialized_) return;
  if (onScreen_) {
    // A window that keeps its contents has them on the screen already.
    WFRAME.DRAW();
    if ((WFLAGS & WCLEAR) != 0 && (WFLAGS & WSAVECONTENTS) == 0) CLEAR();
    UPDATECONTENTS();
    applyCursor();
    return;
  }
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  coveredRect(x1, y1, x2, y2);
  void* p = nullptr;
  const int w = x2 - x1 + 1, h = y2 - y1 + 1;
  if (!GETMEMCHECK(p, sizeof(Cell) * w * h)) {
    GOTERROR(ECOUTOFMEMORY, EMINSUFFICIENTMEMORY);
    return;
  }
  saved_ = static_cast<Cell*>(p);
  savedX1_ = x1;
  savedY1_ = y1;
  savedX2_ = x2;
  savedY2_ = y2;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) saved_[(y - y1) * w + (x - x1)] = screen().at(x, y);
  }
  const int stages = EXPLOSIONSTAGES();
  const bool sound = (WFLAGS & WSOUNDEFFECTS) != 0 && stages > 0;
  for (int s = 1; s <= stages; ++s) {
    explodeStage(s, stages + 1);
    if (sound) SOUND(static_cast<unsigned>(400 + 60 * s));
    DELAY(explodeDelay_);
  }
  if (sound) NOSOUND();
  onScreen_ = true;
  WFRAME.FORGETSHADOWS();  // whatever the frame saved before is stale now
  WFRAME.DRAW();
  if ((WFLAGS & WCLEAR) != 0 && !contentsHeld_) CLEAR();
  UPDATECONTENTS();
  contentsHeld_ = false;  // the kept contents are back on the screen
  applyCursor();
}

void RAWWINDOW::ERASE() {
  if (!onScreen_) return;
  if (contents_ != nullptr) {
    const int w = WIDTH();
    for (int y = WYL; y <= WYH; ++y) {
      for (int x = WXL; x <= WXH; ++x) contents_[(y - WYL) * w + (x - WXL)] = screen().at(x, y);
    }
    contentsHeld_ = true;
  }
  const int stages = EXPLOSIONSTAGES();
  const bool sound = (WFLAGS & WSOUNDEFFECTS) != 0 && stages > 0;
  for (int s = stages; s >= 1; --s) {
    restoreSaved();
    explodeStage(s, stages + 1);
    if (sound) SOUND(static_cast<unsigned>(400 + 60 * s));
    DELAY(explodeDelay_);
  }
  if (sound) NOSOUND();
  restoreSaved();
  const int cells = (savedX2_ - savedX1_ + 1) * (savedY2_ - savedY1_ + 1);
  FREEMEMCHECK(saved_, sizeof(Cell) * cells);
  saved_ = nullptr;
  onScreen_ = false;
  WFRAME.FORGETSHADOWS();
}

void RAWWINDOW::UPDATECONTENTS() {
  if (!contentsHeld_ || contents_ == nullptr) return;
  const int w = WIDTH();
  for (int y = WYL; y <= WYH; ++y) {
    for (int x = WXL; x <= WXH; ++x) screen().put(x, y, contents_[(y - WYL) * w + (x - WXL)]);
  }
}

void RAWWINDOW::PROCESS() {
  if (!onScreen_) {
    DRAW();
    if (!onScreen_) return;
  }
  PROCESSSELF();
}

void RAWWINDOW::CLEAR() {
  const uint8_t attr = TEXTATTR();
  for (int y = WYL; y <= WYH; ++y) FASTFILL(WIDTH(), WBACKCHAR, y, WXL, attr);
}

void RAWWINDOW::SCROLLVERT(int n) {
  if (n == 0) return;
  const int h = HEIGHT();
  if (std::abs(n) >= h) {
    CLEAR();
    return;
  }
  // Top down when the text moves up, bottom up when it moves down, so that
  // every source row is read before it is overwritten.
  VirtualScreen& s = screen();
  const Cell blank{WBACKCHAR, TEXTATTR()};
  if (n > 0) {
    for (int y = WYL; y <= WYH - n; ++y) s.copySpan(y + n, y, WXL, WXH);
    for (int y = WYH - n + 1; y <= WYH; ++y) s.fillSpan(y, WXL, WXH, blank);
  } else {
    const int m = -n;
    for (int y = WYH; y >= WYL + m; --y) s.copySpan(y - m, y, WXL, WXH);
    for (int y = WYL; y < WYL + m; ++y) s.fillSpan(y, WXL, WXH, blank);
  }
}

void RAWWINDOW::WFASTWRITE(std::string_view s, int row, int col, uint8_t attr) {
  if (row < 1 || row > HEIGHT() || col < 1 || col > WIDTH()) return;
  s = s.substr(0, static_cast<std::size_t>(WIDTH() - col + 1));
  FASTWRITE(s, WYL + row - 1, WXL + col - 1, attr);
}

void RAWWINDOW::WFASTTEXT(std::string_view s, int row, int col) { WFASTWRITE(s, row, col, TEXTATTR()); }

void RAWWINDOW::CHANGEHEADER(uint8_t index, std::string_view text) {
  WFRAME.CHANGEHEADERSTRING(index, text);
  if (onScreen_) WFRAME.UPDATEFRAME();
}

void RAWWINDOW::CHANGEALLSCROLLBARS(long hlo, long hhi, long vlo, long vhi) {
  WFRAME.CHANGESCROLLBARS(hlo, hhi, vlo, vhi);
  if (onScreen_) WFRAME.DRAWSCROLLBARS();
}

void RAWWINDOW::DRAWALLSLIDERS(long hpos, long vpos) { WFRAME.SETSLIDERS(hpos, vpos, onScreen_); }

void RAWWINDOW::EVALUATEPOS(int x, int y) { lastPos_ = WFRAME.EVALUATE(x, y); }

void RAWWINDOW::EVALUATEMOUSEPOS() { EVALUATEPOS(MOUSEXLO + MOUSEKEYWORDX, MOUSEYLO + MOUSEKEYWORDY); }

void RAWWINDOW::POSRESULTS(FRAMECHARTYPE& framePos, uint8_t& hotCode, long& value) const {
  framePos = lastPos_.pos;
  hotCode = lastPos_.hotCode;
  value = lastPos_.value;
}

void RAWWINDOW::POSRESULTS(FRAMECHARTYPE& framePos, uint8_t& hotCode, int32_t& value) const {
  long v = 0;
  POSRESULTS(framePos, hotCode, v);
  value = static_cast<int32_t>(v);
}

void RAWWINDOW::POSRESULTS(FRAMECHARTYPE& framePos, uint8_t& hotCode, uint32_t& value) const {
  long v = 0;
  POSRESULTS(framePos, hotCode, v);
  value = static_cast<uint32_t>(v);
}

}  // namespace tavro
