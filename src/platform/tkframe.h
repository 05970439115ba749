#pragma once
// A window frame: its border cells, headers, mouse hot spots, shadows and
// scroll bars, and the judging of a screen cell against all of them.
//
// A FRAME is a plain value: it holds no pointer to its window or to itself,
// so frames can be copied (FRINITFROM) and exchanged whole (swap) while their
// window keeps working. Places of headers, hot spots, shadows and bars are
// kept relative to the frame's corners and resolved when they are drawn or
// judged.
//
// Configuration calls never stop the program: a failure is kept as the
// frame's last error (GETLASTERROR returns and clears it).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen.h"
#include "platform/tkcolor.h"
#include "platform/tkroot.h"

namespace tavro {

// Frame cells, also the index of each cell's character in a frame's
// character set; the last three classify a place that is not on the frame.
enum FRAMECHARTYPE : uint8_t {
  FRTL = 0,  // top-left corner
  FRBL = 1,  // bottom-left corner
  FRTR = 2,  // top-right corner
  FRBR = 3,  // bottom-right corner
  FRTT = 4,  // top side
  FRBB = 5,  // bottom side
  FRLL = 6,  // left side
  FRRR = 7,  // right side
  FRINSIDEACTIVE = 8,  // the window's interior
  FRINSIDEFRAME = 9,   // inside the frame but not in the interior
  FROUTSIDEFRAME = 10,
};

// Header places.
enum HEADERPOSTYPE : uint8_t {
  HETL = 2,  // top side, starting one column right of the corner
  HETC = 3,  // top side, centred
  HETR = 4,  // top side, ending one column left of the corner
  HEBL = 5,
  HEBC = 6,
  HEBR = 7,
};

// Hot codes reported by judging a place.
inline constexpr uint8_t HSNONE = 0;
inline constexpr uint8_t HSDECV = 1;  // up arrow of a vertical bar
inline constexpr uint8_t HSINCV = 2;  // down arrow
inline constexpr uint8_t HSDECH = 3;  // left arrow of a horizontal bar
inline constexpr uint8_t HSINCH = 4;  // right arrow
inline constexpr uint8_t HSBAR = 5;   // the bar between the arrows
inline constexpr uint8_t HSSPOT = 6;  // a hot frame cell (ADDHOTSPOT)
inline constexpr uint8_t HSREGION0 = 7;
inline constexpr uint8_t HSREGION1 = 8;
inline constexpr uint8_t HSREGION2 = 9;
inline constexpr uint8_t HSREGION3 = 10;
inline constexpr uint8_t HSREGION4 = 11;
inline constexpr uint8_t HSREGION5 = 12;
inline constexpr uint8_t HSREGION6 = 13;
inline constexpr uint8_t HSREGION7 = 14;
inline constexpr uint8_t HSREGION8 = 15;
inline constexpr uint8_t HSREGION9 = 16;

// Character sets in FRAMECHARTYPE order (TL, BL, TR, BR, TT, BB, LL, RR).
inline constexpr char DOUBLEFRAMECHARS[] = "\xC9\xC8\xBB\xBC\xCD\xCD\xBA\xBA";
inline constexpr char SINGLEFRAMECHARS[] = "\xDA\xC0\xBF\xD9\xC4\xC4\xB3\xB3";

// Room in one frame; a further addition fails with ECOUTOFMEMORY.
inline constexpr std::size_t MAXHEADERS = 16;
inline constexpr std::size_t MAXHOTSPOTS = 24;
inline constexpr std::size_t MAXSHADOWS = 8;
inline constexpr std::size_t MAXSCROLLBARS = 4;

// The result of judging a screen place against a frame.
struct FRAMEPOS {
  FRAMECHARTYPE pos = FROUTSIDEFRAME;
  uint8_t hotCode = HSNONE;
  long value = 0;  // HSBAR: the bar value under the place, in the bar's range
};

class FRAME : public ROOT {
 public:
  FRAME() = default;

  // Corners of the frame itself (absolute, 1-based). With bordered false the
  // frame draws no border, headers or bars (an unframed window); shadows
  // still work. The character set starts as DOUBLEFRAMECHARS.
  bool INIT(int x1, int y1, int x2, int y2, const COLORSET& colors, bool bordered = true);
  void DONE() override;  // drops every header, hot spot, shadow and bar
  // Makes this frame a copy of other: place, characters, colours, headers,
  // hot spots, shadows and bars.
  bool FRINITFROM(const FRAME& other);
  void swap(FRAME& other) noexcept;

  // --- geometry and look ---
  int FRXL = 1, FRYL = 1, FRXH = 1, FRYH = 1;
  bool BORDERED() const { return bordered_; }
  void SETFRAMECHARS(std::string_view eightChars);  // FRAMECHARTYPE order
  uint8_t FRAMECHAR(FRAMECHARTYPE which) const { return chars_[which]; }
  // Colour and mono attributes of the border and of headers.
  void SETFRAMEATTR(uint8_t color, uint8_t mono);
  void SETHEADERATTR(uint8_t color, uint8_t mono);
  uint8_t FRAMEATTR() const;
  uint8_t HEADERATTR() const;
  // Moves the frame; everything attached to it moves along.
  void ADJUSTFRAME(int x1, int y1, int x2, int y2);

  // --- headers (indexes are 0-based, in order of addition) ---
  void ADDHEADER(std::string_view text, HEADERPOSTYPE place);
  uint8_t GETLASTHEADERINDEX() const;  // 0xFF before the first header
  uint8_t HEADERCOUNT() const { return static_cast<uint8_t>(headers_.size()); }
  bool VALIDHEADER(uint8_t index) const { return index < headers_.size(); }
  void DISABLEHEADER(uint8_t index, bool disable);
  bool HEADERDISABLED(uint8_t index) const;
  // Replaces a header's text; it shows at the next UPDATEFRAME or DRAW.
  void CHANGEHEADERSTRING(uint8_t index, std::string_view text);
  std::string HEADERSTRING(uint8_t index) const;
  // First column of header `index` as it would be drawn now (0 if invalid).
  int HEADERSTARTCOL(uint8_t index) const;

  // --- hot spots (indexes 0-based) ---
  // A stretch of `width` columns on the header's side: starting where a header
  // at a left or centred place starts, ending where one at a right place ends.
  // A centred hot header is centred on its side.
  void ADDHOTHEADER(HEADERPOSTYPE place, uint8_t code, uint8_t width);
  // A rectangle whose top-left cell is (dx, dy) from the cell `corner` names:
  // a corner, or for a side the corner it starts from (FRTT and FRLL: top-left,
  // FRBB: bottom-left, FRRR: top-right).
  void ADDHOTREGION(FRAMECHARTYPE corner, uint8_t code, int dx, int dy, int width, int height);
  // Makes one frame cell (a corner) report HSSPOT with its position.
  void ADDHOTSPOT(FRAMECHARTYPE corner);
  uint8_t GETLASTHOTINDEX() const;  // 0xFF before the first hot spot
  uint8_t HOTSPOTCOUNT() const { return static_cast<uint8_t>(hots_.size()); }

  // --- shadows ---
  // A rectangle of ch in the given attributes, its top-left cell (dx, dy)
  // from the anchor of `side` (as for ADDHOTREGION: FRBB from the bottom-left
  // cell, FRRR from the top-right cell). Cells off the screen are cut off.
  void ADDCUSTOMSHADOW(uint8_t ch, FRAMECHARTYPE side, int dx, int dy, int width, int height,
                       uint8_t colorAttr, uint8_t monoAttr);
  bool HASSHADOWS() const { return !shadows_.empty(); }
  bool SHADOWSSHOWN() const { return shadowsShown_; }
  // Widens (x1, y1)-(x2, y2) to take in every shadow cell on the screen.
  void ADDSHADOWBOUNDS(int& x1, int& y1, int& x2, int& y2) const;
  bool SHADOWCOVERS(int x, int y) const;
  // Draws the shadows, first saving the cells under them (unless shown).
  void DRAWSHADOWS();
  // Puts back the cells under the shadows where the screen still shows the
  // shadow this frame drew; cells something else has drawn over are kept.
  void ERASESHADOWS();
  // Forgets drawn shadows without touching the screen (their window has put
  // back what it covered).
  void FORGETSHADOWS();

  // --- scroll bars ---
  // A bar on side FRTT/FRBB (horizontal) or FRLL/FRRR (vertical), from
  // startOfs cells after the side's first cell to endOfs cells before its
  // last. Its first and last cells are arrows; the cells between are barCh
  // with one slider cell sliderCh, placed proportionally in [low, high].
  void ADDCUSTOMSCROLLBAR(FRAMECHARTYPE side, long low, long high, int startOfs, int endOfs,
                          uint8_t sliderCh, uint8_t barCh, const COLORSET& colors);
  uint8_t SCROLLBARCOUNT() const { return static_cast<uint8_t>(bars_.size()); }
  // New ranges for all horizontal bars and all vertical bars.
  void CHANGESCROLLBARS(long hlo, long hhi, long vlo, long vhi);
  // New slider positions; bars draw only when `draw` is set.
  void SETSLIDERS(long hpos, long vpos, bool draw);
  // The cell (column or row) the slider of bar `index` occupies, 0 if none.
  int SLIDERCELL(uint8_t index) const;
  void DRAWSCROLLBARS() const;

  // --- drawing ---
  // Border, headers, scroll bars and shadows.
  void DRAW();
  // Border, headers and scroll bars (shadows untouched).
  void UPDATEFRAME() const;

  // --- judging a place ---
  // Classifies (x, y): frame cell or inside/outside, then the hot code: hot
  // spots first (the first added wins), then scroll bar parts.
  FRAMEPOS EVALUATE(int x, int y) const;

  uint16_t GETLASTERROR();
  uint16_t PEEKLASTERROR() const { return lastError_; }

 private:
  struct Header {
    std::string text;
    HEADERPOSTYPE place = HETC;
    bool disabled = false;
  };
  struct HotSpot {
    enum Kind : uint8_t { HotHeader, Region, Spot } kind = Region;
    uint8_t code = HSNONE;
    uint8_t anchor = FRTL;  // HEADERPOSTYPE for HotHeader, FRAMECHARTYPE otherwise
    int dx = 0, dy = 0, width = 0, height = 0;
  };
  struct Shadow {
    uint8_t ch = ' ';
    uint8_t side = FRBB;
    int dx = 0, dy = 0, width = 0, height = 0;
    uint8_t color = 0x07, mono = 0x07;
  };
  struct ScrollBar {
    uint8_t side = FRRR;
    long low = 0, high = 0, pos = 0;
    int startOfs = 0, endOfs = 0;
    uint8_t sliderCh = ' ', barCh = ' ';
    uint8_t barColor = 0x07, barMono = 0x07, sliderColor = 0x70, sliderMono = 0x70;
  };
  struct SavedCell {
    int col, row;
    Cell under;  // what the shadow covered
    Cell drawn;  // what the shadow put there
  };
  // A rectangle in absolute cells (x1 > x2 when empty).
  struct Rect {
    int x1, y1, x2, y2;
  };

  void setError(uint16_t code) { lastError_ = code; }
  // Whether an entry may be added to a list now holding `count` of at most
  // `limit`; when not, the error says why (bad arguments first).
  bool mayAdd(bool valid, std::size_t count, std::size_t limit);
  void anchorCell(uint8_t which, int& x, int& y) const;
  Rect hotRect(const HotSpot& h) const;
  Rect shadowRect(const Shadow& s) const;
  int headerStart(HEADERPOSTYPE place, int length) const;
  int headerRow(HEADERPOSTYPE place) const;
  int sideLength(HEADERPOSTYPE place) const;
  bool barCells(const ScrollBar& b, int& first, int& last) const;  // along the side
  static bool vertical(const ScrollBar& b) { return b.side == FRLL || b.side == FRRR; }
  int sliderIndex(const ScrollBar& b, int cellsBetween) const;
  void drawBar(const ScrollBar& b) const;
  void drawBorder() const;
  void drawHeaders() const;

  bool bordered_ = true;
  uint8_t chars_[8] = {0xC9, 0xC8, 0xBB, 0xBC, 0xCD, 0xCD, 0xBA, 0xBA};
  uint8_t frameColor_ = 0x07, frameMono_ = 0x07;
  uint8_t headerColor_ = 0x70, headerMono_ = 0x70;
  std::vector<Header> headers_;
  std::vector<HotSpot> hots_;
  std::vector<Shadow> shadows_;
  std::vector<ScrollBar> bars_;
  std::vector<SavedCell> shadowSave_;
  bool shadowsShown_ = false;
  uint16_t lastError_ = 0;
};

inline void swap(FRAME& a, FRAME& b) noexcept { a.swap(b); }

}  // namespace tavro
