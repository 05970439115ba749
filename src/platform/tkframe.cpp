#include "platform/tkframe.h"

#include <algorithm>
#include <utility>

#include "platform/tkcolor.h"

namespace tavro {

namespace {

constexpr uint8_t kArrowUp = 0x1E;
constexpr uint8_t kArrowDown = 0x1F;
constexpr uint8_t kArrowLeft = 0x11;
constexpr uint8_t kArrowRight = 0x10;

bool topPlace(HEADERPOSTYPE place) { return place == HETL || place == HETC || place == HETR; }
bool validPlace(uint8_t place) { return place >= HETL && place <= HEBR; }

}  // namespace

bool FRAME::INIT(int x1, int y1, int x2, int y2, const COLORSET& colors, bool bordered) {
  DONE();
  FRXL = x1;
  FRYL = y1;
  FRXH = x2;
  FRYH = y2;
  bordered_ = bordered;
  std::copy_n(reinterpret_cast<const uint8_t*>(DOUBLEFRAMECHARS), 8, chars_);
  frameColor_ = colors.FRAMECOLOR;
  frameMono_ = colors.FRAMEMONO;
  headerColor_ = colors.HEADERCOLOR;
  headerMono_ = colors.HEADERMONO;
  return true;
}

void FRAME::DONE() {
  headers_.clear();
  hots_.clear();
  shadows_.clear();
  bars_.clear();
  shadowSave_.clear();
  shadowsShown_ = false;
  lastError_ = 0;
}

bool FRAME::FRINITFROM(const FRAME& other) {
  if (this != &other) *this = other;
  return true;
}

void FRAME::swap(FRAME& other) noexcept {
  FRAME held(std::move(other));
  other = std::move(*this);
  *this = std::move(held);
}

void FRAME::SETFRAMECHARS(std::string_view eightChars) {
  if (eightChars.size() < 8) {
    setError(EPNONFATAL + ECBADPARAM);
    return;
  }
  std::copy_n(reinterpret_cast<const uint8_t*>(eightChars.data()), 8, chars_);
}

void FRAME::SETFRAMEATTR(uint8_t color, uint8_t mono) {
  frameColor_ = color;
  frameMono_ = mono;
}

void FRAME::SETHEADERATTR(uint8_t color, uint8_t mono) {
  headerColor_ = color;
  headerMono_ = mono;
}

uint8_t FRAME::FRAMEATTR() const { return pickAttr(frameColor_, frameMono_); }
uint8_t FRAME::HEADERATTR() const { return pickAttr(headerColor_, headerMono_); }

void FRAME::ADJUSTFRAME(int x1, int y1, int x2, int y2) {
  FRXL = x1;
  FRYL = y1;
  FRXH = x2;
  FRYH = y2;
}

// --- geometry ----------------------------------------------------------------

void FRAME::anchorCell(uint8_t which, int& x, int& y) const {
  switch (which) {
    case FRBL:
    case FRBB: x = FRXL; y = FRYH; break;
    case FRTR:
    case FRRR: x = FRXH; y = FRYL; break;
    case FRBR: x = FRXH; y = FRYH; break;
    default: x = FRXL; y = FRYL; break;  // FRTL, FRTT, FRLL
  }
}

int FRAME::sideLength(HEADERPOSTYPE) const { return std::max(0, FRXH - FRXL - 1); }

int FRAME::headerRow(HEADERPOSTYPE place) const { return topPlace(place) ? FRYL : FRYH; }

int FRAME::headerStart(HEADERPOSTYPE place, int length) const {
  const int side = sideLength(place);
  length = std::min(length, side);
  switch (place) {
    case HETL:
    case HEBL: return FRXL + 1;
    case HETR:
    case HEBR: return FRXH - length;
    default: return FRXL + 1 + (side - length) / 2;
  }
}

FRAME::Rect FRAME::hotRect(const HotSpot& h) const {
  if (h.kind == HotSpot::HotHeader) {
    const auto place = static_cast<HEADERPOSTYPE>(h.anchor);
    const int x = headerStart(place, h.width);
    const int y = headerRow(place);
    return {x, y, x + h.width - 1, y};
  }
  int x = 0, y = 0;
  anchorCell(h.anchor, x, y);
  x += h.dx;
  y += h.dy;
  return {x, y, x + h.width - 1, y + h.height - 1};
}

FRAME::Rect FRAME::shadowRect(const Shadow& s) const {
  int x = 0, y = 0;
  anchorCell(s.side, x, y);
  x += s.dx;
  y += s.dy;
  return {x, y, x + s.width - 1, y + s.height - 1};
}

bool FRAME::mayAdd(bool valid, std::size_t count, std::size_t limit) {
  if (!valid) {
    setError(EPNONFATAL + ECBADPARAM);
    return false;
  }
  if (count >= limit) {
    setError(ECOUTOFMEMORY);
    return false;
  }
  return true;
}

// --- headers -----------------------------------------------------------------

void FRAME::ADDHEADER(std::string_view text, HEADERPOSTYPE place) {
  if (!mayAdd(validPlace(place), headers_.size(), MAXHEADERS)) return;
  headers_.push_back({std::string(text), place, false});
}

uint8_t FRAME::GETLASTHEADERINDEX() const {
  return headers_.empty() ? 0xFF : static_cast<uint8_t>(headers_.size() - 1);
}

void FRAME::DISABLEHEADER(uint8_t index, bool disable) {
  if (!VALIDHEADER(index)) {
    setError(EPNONFATAL + ECBADPARAM);
    return;
  }
  headers_[index].disabled = disable;
}

bool FRAME::HEADERDISABLED(uint8_t index) const { return VALIDHEADER(index) && headers_[index].disabled; }

void FRAME::CHANGEHEADERSTRING(uint8_t index, std::string_view text) {
  if (!VALIDHEADER(index)) {
    setError(EPNONFATAL + ECBADPARAM);
    return;
  }
  headers_[index].text.assign(text);
}

std::string FRAME::HEADERSTRING(uint8_t index) const {
  return VALIDHEADER(index) ? headers_[index].text : std::string();
}

int FRAME::HEADERSTARTCOL(uint8_t index) const {
  if (!VALIDHEADER(index)) return 0;
  const Header& h = headers_[index];
  return headerStart(h.place, static_cast<int>(h.text.size()));
}

// --- hot spots ---------------------------------------------------------------

void FRAME::ADDHOTHEADER(HEADERPOSTYPE place, uint8_t code, uint8_t width) {
  if (!mayAdd(validPlace(place) && width != 0, hots_.size(), MAXHOTSPOTS)) return;
  HotSpot h;
  h.kind = HotSpot::HotHeader;
  h.code = code;
  h.anchor = place;
  h.width = width;
  h.height = 1;
  hots_.push_back(h);
}

void FRAME::ADDHOTREGION(FRAMECHARTYPE corner, uint8_t code, int dx, int dy, int width, int height) {
  if (!mayAdd(corner <= FRRR && width > 0 && height > 0, hots_.size(), MAXHOTSPOTS)) return;
  hots_.push_back({HotSpot::Region, code, corner, dx, dy, width, height});
}

void FRAME::ADDHOTSPOT(FRAMECHARTYPE corner) {
  if (!mayAdd(corner <= FRBR, hots_.size(), MAXHOTSPOTS)) return;
  hots_.push_back({HotSpot::Spot, HSSPOT, corner, 0, 0, 1, 1});
}

uint8_t FRAME::GETLASTHOTINDEX() const {
  return hots_.empty() ? 0xFF : static_cast<uint8_t>(hots_.size() - 1);
}

// --- shadows -----------------------------------------------------------------

void FRAME::ADDCUSTOMSHADOW(uint8_t ch, FRAMECHARTYPE side, int dx, int dy, int width, int height,
                            uint8_t colorAttr, uint8_t monoAttr) {
  if (!mayAdd(side <= FRRR && width > 0 && height > 0, shadows_.size(), MAXSHADOWS)) return;
  shadows_.push_back({ch, side, dx, dy, width, height, colorAttr, monoAttr});
}

void FRAME::ADDSHADOWBOUNDS(int& x1, int& y1, int& x2, int& y2) const {
  for (const Shadow& s : shadows_) {
    Rect r = shadowRect(s);
    r.x1 = std::max(r.x1, 1);
    r.y1 = std::max(r.y1, 1);
    r.x2 = std::min(r.x2, kScreenCols);
    r.y2 = std::min(r.y2, kScreenRows);
    if (r.x1 > r.x2 || r.y1 > r.y2) continue;
    x1 = std::min(x1, r.x1);
    y1 = std::min(y1, r.y1);
    x2 = std::max(x2, r.x2);
    y2 = std::max(y2, r.y2);
  }
}

bool FRAME::SHADOWCOVERS(int x, int y) const {
  for (const Shadow& s : shadows_) {
    const Rect r = shadowRect(s);
    if (x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2) return true;
  }
  return false;
}

void FRAME::DRAWSHADOWS() {
  if (shadowsShown_) {
    for (const SavedCell& c : shadowSave_) screen().put(c.col, c.row, c.drawn);
    return;
  }
  shadowSave_.clear();
  for (const Shadow& s : shadows_) {
    const Rect r = shadowRect(s);
    const Cell drawn{s.ch, pickAttr(s.color, s.mono)};
    for (int y = std::max(r.y1, 1); y <= std::min(r.y2, kScreenRows); ++y) {
      for (int x = std::max(r.x1, 1); x <= std::min(r.x2, kScreenCols); ++x) {
        shadowSave_.push_back({x, y, screen().at(x, y), drawn});
        screen().put(x, y, drawn);
      }
    }
  }
  shadowsShown_ = true;
}

void FRAME::ERASESHADOWS() {
  if (!shadowsShown_) return;
  for (auto it = shadowSave_.rbegin(); it != shadowSave_.rend(); ++it) {
    if (screen().at(it->col, it->row) == it->drawn) screen().put(it->col, it->row, it->under);
  }
  FORGETSHADOWS();
}

void FRAME::FORGETSHADOWS() {
  shadowSave_.clear();
  shadowsShown_ = false;
}

// --- scroll bars -------------------------------------------------------------

void FRAME::ADDCUSTOMSCROLLBAR(FRAMECHARTYPE side, long low, long high, int startOfs, int endOfs,
                               uint8_t sliderCh, uint8_t barCh, const COLORSET& colors) {
  if (!mayAdd(side >= FRTT && side <= FRRR && startOfs >= 0 && endOfs >= 0, bars_.size(),
              MAXSCROLLBARS)) {
    return;
  }
  ScrollBar b;
  b.side = side;
  b.low = low;
  b.high = high;
  b.pos = low;
  b.startOfs = startOfs;
  b.endOfs = endOfs;
  b.sliderCh = sliderCh;
  b.barCh = barCh;
  b.barColor = colors.SCROLLBARCOLOR;
  b.barMono = colors.SCROLLBARMONO;
  b.sliderColor = colors.SLIDERCOLOR;
  b.sliderMono = colors.SLIDERMONO;
  bars_.push_back(b);
}

bool FRAME::barCells(const ScrollBar& b, int& first, int& last) const {
  if (vertical(b)) {
    first = FRYL + b.startOfs;
    last = FRYH - b.endOfs;
  } else {
    first = FRXL + b.startOfs;
    last = FRXH - b.endOfs;
  }
  return last >= first;
}

// The slider's cell among the n cells between the arrows, proportional to
// pos in [low, high]; a range with high <= low puts it on the first cell.
int FRAME::sliderIndex(const ScrollBar& b, int cellsBetween) const {
  if (cellsBetween <= 0) return -1;
  if (b.high <= b.low || cellsBetween == 1) return 0;
  const long long span = static_cast<long long>(b.high) - b.low;
  const long long at = std::clamp<long long>(b.pos, b.low, b.high) - b.low;
  return static_cast<int>((2 * at * (cellsBetween - 1) + span) / (2 * span));
}

void FRAME::CHANGESCROLLBARS(long hlo, long hhi, long vlo, long vhi) {
  for (ScrollBar& b : bars_) {
    b.low = vertical(b) ? vlo : hlo;
    b.high = vertical(b) ? vhi : hhi;
  }
}

void FRAME::SETSLIDERS(long hpos, long vpos, bool draw) {
  for (ScrollBar& b : bars_) {
    b.pos = vertical(b) ? vpos : hpos;
    if (draw && bordered_) drawBar(b);
  }
}

int FRAME::SLIDERCELL(uint8_t index) const {
  if (index >= bars_.size()) return 0;
  const ScrollBar& b = bars_[index];
  int first = 0, last = 0;
  if (!barCells(b, first, last)) return 0;
  const int i = sliderIndex(b, last - first - 1);
  return i < 0 ? 0 : first + 1 + i;
}

void FRAME::drawBar(const ScrollBar& b) const {
  int first = 0, last = 0;
  if (!barCells(b, first, last)) return;
  const bool vert = vertical(b);
  const int fixed = b.side == FRLL ? FRXL : b.side == FRRR ? FRXH : b.side == FRTT ? FRYL : FRYH;
  auto put = [&](int along, uint8_t ch, uint8_t attr) {
    if (vert) {
      screen().put(fixed, along, {ch, attr});
    } else {
      screen().put(along, fixed, {ch, attr});
    }
  };
  const uint8_t barAttr = pickAttr(b.barColor, b.barMono);
  const uint8_t sliderAttr = pickAttr(b.sliderColor, b.sliderMono);
  put(first, vert ? kArrowUp : kArrowLeft, barAttr);
  if (last == first) return;
  put(last, vert ? kArrowDown : kArrowRight, barAttr);
  const int n = last - first - 1;
  const int slider = sliderIndex(b, n);
  for (int i = 0; i < n; ++i) {
    if (i == slider) {
      put(first + 1 + i, b.sliderCh, sliderAttr);
    } else {
      put(first + 1 + i, b.barCh, barAttr);
    }
  }
}

void FRAME::DRAWSCROLLBARS() const {
  if (!bordered_) return;
  for (const ScrollBar& b : bars_) drawBar(b);
}

// --- drawing -----------------------------------------------------------------

void FRAME::drawBorder() const {
  const uint8_t attr = FRAMEATTR();
  const int inner = FRXH - FRXL - 1;
  auto put = [attr](int x, int y, uint8_t ch) { screen().put(x, y, {ch, attr}); };
  put(FRXL, FRYL, chars_[FRTL]);
  put(FRXH, FRYL, chars_[FRTR]);
  put(FRXL, FRYH, chars_[FRBL]);
  put(FRXH, FRYH, chars_[FRBR]);
  for (int i = 1; i <= inner; ++i) {
    put(FRXL + i, FRYL, chars_[FRTT]);
    put(FRXL + i, FRYH, chars_[FRBB]);
  }
  for (int y = FRYL + 1; y < FRYH; ++y) {
    put(FRXL, y, chars_[FRLL]);
    put(FRXH, y, chars_[FRRR]);
  }
}

void FRAME::drawHeaders() const {
  const uint8_t attr = HEADERATTR();
  for (const Header& h : headers_) {
    if (h.disabled || h.text.empty()) continue;
    const int side = sideLength(h.place);
    const std::string_view text = std::string_view(h.text).substr(0, side);
    const int x = headerStart(h.place, static_cast<int>(text.size()));
    const int y = headerRow(h.place);
    for (std::size_t i = 0; i < text.size(); ++i) {
      screen().put(x + static_cast<int>(i), y, {static_cast<uint8_t>(text[i]), attr});
    }
  }
}

void FRAME::UPDATEFRAME() const {
  if (!bordered_) return;
  drawBorder();
  drawHeaders();
  DRAWSCROLLBARS();
}

void FRAME::DRAW() {
  UPDATEFRAME();
  DRAWSHADOWS();
}

// --- judging a place -----------------------------------------------------------

FRAMEPOS FRAME::EVALUATE(int x, int y) const {
  FRAMEPOS r;
  const bool inRect = x >= FRXL && x <= FRXH && y >= FRYL && y <= FRYH;
  if (!bordered_) {
    r.pos = inRect ? FRINSIDEACTIVE : FROUTSIDEFRAME;
  } else if (!inRect) {
    r.pos = FROUTSIDEFRAME;
  } else {
    const bool left = x == FRXL, right = x == FRXH, top = y == FRYL, bottom = y == FRYH;
    if (top && left) r.pos = FRTL;
    else if (bottom && left) r.pos = FRBL;
    else if (top && right) r.pos = FRTR;
    else if (bottom && right) r.pos = FRBR;
    else if (top) r.pos = FRTT;
    else if (bottom) r.pos = FRBB;
    else if (left) r.pos = FRLL;
    else if (right) r.pos = FRRR;
    else r.pos = FRINSIDEACTIVE;
  }
  for (const HotSpot& h : hots_) {
    const Rect rc = hotRect(h);
    if (x >= rc.x1 && x <= rc.x2 && y >= rc.y1 && y <= rc.y2) {
      r.hotCode = h.code;
      return r;
    }
  }
  if (!bordered_) return r;
  for (const ScrollBar& b : bars_) {
    int first = 0, last = 0;
    if (!barCells(b, first, last)) continue;
    const bool vert = vertical(b);
    const int fixed = b.side == FRLL ? FRXL : b.side == FRRR ? FRXH : b.side == FRTT ? FRYL : FRYH;
    const int across = vert ? x : y;
    const int along = vert ? y : x;
    if (across != fixed || along < first || along > last) continue;
    if (along == first) {
      r.hotCode = vert ? HSDECV : HSDECH;
    } else if (along == last) {
      r.hotCode = vert ? HSINCV : HSINCH;
    } else {
      r.hotCode = HSBAR;
      const int n = last - first - 1;
      const int i = along - first - 1;
      if (b.high <= b.low || n <= 1) {
        r.value = b.low;
      } else {
        const long long span = static_cast<long long>(b.high) - b.low;
        r.value = static_cast<long>(b.low + (i * span + (n - 1) / 2) / (n - 1));
      }
    }
    return r;
  }
  return r;
}

uint16_t FRAME::GETLASTERROR() {
  uint16_t e = lastError_;
  lastError_ = 0;
  return e;
}

}  // namespace tavro
