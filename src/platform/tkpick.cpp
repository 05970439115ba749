#include "platform/tkpick.h"

#include <algorithm>

#include "platform/tkstring.h"

namespace tavro {

uint16_t DEFPICKOPTIONS = PKMINHEIGHT;
COMMANDPROCESSOR PICKCOMMANDS;

namespace {

constexpr uint8_t kPickKeys[] = {
    2, 0x00, 0x48, CCUP,     1, 0x05, CCUP,       // Up, Ctrl-E
    2, 0x00, 0x50, CCDOWN,   1, 0x18, CCDOWN,     // Down, Ctrl-X
    2, 0x00, 0x4B, CCLEFT,   1, 0x13, CCLEFT,     // Left, Ctrl-S
    2, 0x00, 0x4D, CCRIGHT,  1, 0x04, CCRIGHT,    // Right, Ctrl-D
    2, 0x00, 0x49, CCPAGEUP, 1, 0x12, CCPAGEUP,   // PgUp, Ctrl-R
    2, 0x00, 0x51, CCPAGEDN, 1, 0x03, CCPAGEDN,   // PgDn, Ctrl-C
    2, 0x00, 0x47, CCHOME,   2, 0x00, 0x4F, CCEND,  // Home, End
    1, 0x0D, CCSELECT,       1, 0x1B, CCQUIT,     // Enter, Esc
    2, 0x00, 0x3B, CCHELP,                        // F1
    2, 0x00, 0xEF, CCMOUSESEL, 2, 0x00, 0xEE, CCQUIT,  // left, right button
    0,
};
constexpr uint16_t kPickKeyRoom = 128;

}  // namespace

void INITPICKCOMMANDS() {
  PICKCOMMANDS.INIT(kPickKeys, kPickKeyRoom);
  PICKCOMMANDS.CPOPTIONSON(CPENABLEMOUSE);
}

void PICKVERTICAL(PICKLIST& list) { list.PKORIENT = PKVERTICAL; }
void PICKHORIZONTAL(PICKLIST& list) { list.PKORIENT = PKHORIZONTAL; }
void PICKSNAKING(PICKLIST& list) { list.PKORIENT = PKSNAKING; }

bool SINGLECHOICE(PICKLIST&, uint16_t) { return true; }

// --- construction ----------------------------------------------------------------

bool PICKLIST::INITABSTRACT(int x1, int y1, int x2, int y2, const COLORSET& colors, uint32_t options,
                            uint16_t itemWidth, uint16_t itemCount, PICKORIENTPROC orientation,
                            PICKCHOICEPROC choiceHandler) {
  if (!PICKCOMMANDS.INITIALIZED()) INITPICKCOMMANDS();
  if (itemWidth == 0 || itemWidth > x2 - x1 + 1) {
    INITSTATUS = ECBADPARAM;
    return false;
  }
  PKOPTIONS = DEFPICKOPTIONS;
  PKORIENT = PKSNAKING;
  if (orientation != nullptr) orientation(*this);
  if ((PKOPTIONS & PKMINHEIGHT) != 0 && itemCount > 0) {
    const int cols = PKORIENT == PKVERTICAL ? 1 : std::max(1, (x2 - x1 + 1) / itemWidth);
    const int rowsNeeded = (itemCount + cols - 1) / cols;
    if (rowsNeeded < y2 - y1 + 1) y2 = y1 + rowsNeeded - 1;
  }
  if (!COMMANDWINDOW::INITCUSTOM(x1, y1, x2, y2, colors, options, PICKCOMMANDS, UCPICK)) return false;
  PKITEMS = itemCount;
  PKITEMWIDTH = itemWidth;
  PKCHOICE = 1;
  PKFIRST = 1;
  PKCHOICEPROC = choiceHandler;
  PKSEARCHSTR.clear();
  for (auto& half : PKCOLORS) half.fill(0);
  const std::pair<uint8_t, uint8_t> entries[] = {
      {colors.TEXTCOLOR, colors.TEXTMONO},       {colors.SELITEMCOLOR, colors.SELITEMMONO},
      {colors.PROITEMCOLOR, colors.PROITEMMONO}, {colors.ALTITEMCOLOR, colors.ALTITEMMONO},
      {colors.ALTSELITEMCOLOR, colors.ALTSELITEMMONO},
  };
  for (std::size_t e = 0; e < std::size(entries); ++e) {
    PKCOLORS[0][e] = entries[e].second;
    PKCOLORS[1][e] = entries[e].first;
  }
  PKSELECTCOLORHALF();
  WCURSOR = CUHIDDEN;
  layout();
  return true;
}

void PICKLIST::DONE() {
  PKSEARCHSTR.clear();
  COMMANDWINDOW::DONE();
}

void PICKLIST::ITEMSTRING(uint16_t, uint8_t, uint8_t&, std::string& s) { s.clear(); }

void PICKLIST::PKSELECTCOLORHALF() { PKCOLORHALF = USECOLOR() ? 1 : 0; }

// --- layout ------------------------------------------------------------------------
//
// Items sit in a grid of PKCOLS item columns by PKROWS rows. Snaking lists
// fill columns top to bottom and scroll by columns; the others fill rows left
// to right and scroll by rows. A "line" is one unit of scrolling.

void PICKLIST::layout() {
  PKCOLS = static_cast<uint8_t>(PKORIENT == PKVERTICAL ? 1 : std::max(1, WIDTH() / std::max<int>(1, PKITEMWIDTH)));
  PKROWS = static_cast<uint8_t>(HEIGHT());
  if (PKITEMS > 0) PKCHOICE = std::clamp<uint16_t>(PKCHOICE, 1, PKITEMS);
  PKFIRST = static_cast<uint16_t>(std::max(0, firstLine()) * perLine() + 1);
}

int PICKLIST::perLine() const { return PKORIENT == PKSNAKING ? PKROWS : PKCOLS; }
int PICKLIST::visibleLines() const { return PKORIENT == PKSNAKING ? PKCOLS : PKROWS; }
int PICKLIST::lineOf(uint16_t item) const { return (std::max<int>(item, 1) - 1) / perLine(); }
int PICKLIST::linesTotal() const { return (PKITEMS + perLine() - 1) / perLine(); }

bool PICKLIST::ITEMCELL(uint16_t item, int& x, int& y) const {
  if (item < 1 || item > PKITEMS) return false;
  const int line = lineOf(item), first = firstLine();
  if (line < first || line >= first + visibleLines()) return false;
  const int within = (item - 1) % perLine();
  if (PKORIENT == PKSNAKING) {
    x = WXL + (line - first) * PKITEMWIDTH;
    y = WYL + within;
  } else {
    x = WXL + within * PKITEMWIDTH;
    y = WYL + (line - first);
  }
  return true;
}

uint16_t PICKLIST::ITEMATCELL(int x, int y) const {
  if (x < WXL || x > WXH || y < WYL || y > WYH || PKITEMWIDTH == 0) return 0;
  const int col = (x - WXL) / PKITEMWIDTH, row = y - WYL;
  if (col >= PKCOLS) return 0;
  const int index = PKORIENT == PKSNAKING ? (firstLine() + col) * PKROWS + row
                                          : (firstLine() + row) * PKCOLS + col;
  return index < PKITEMS ? static_cast<uint16_t>(index + 1) : 0;
}

void PICKLIST::scrollIntoView() {
  int first = firstLine();
  const int line = lineOf(PKCHOICE), visible = visibleLines();
  if (line < first) first = line;
  if (line >= first + visible) first = line - visible + 1;
  PKFIRST = static_cast<uint16_t>(first * perLine() + 1);
}

void PICKLIST::SETINITIALCHOICE(uint16_t item) {
  if (PKITEMS == 0) return;
  PKCHOICE = std::clamp<uint16_t>(item, 1, PKITEMS);
  scrollIntoView();
}

void PICKLIST::CHANGENUMITEMS(uint16_t itemCount) {
  PKITEMS = itemCount;
  PKCHOICE = itemCount == 0 ? 1 : std::clamp<uint16_t>(PKCHOICE, 1, itemCount);
  const int maxFirst = std::max(0, linesTotal() - visibleLines());
  PKFIRST = static_cast<uint16_t>(std::min(firstLine(), maxFirst) * perLine() + 1);
  scrollIntoView();
}

// --- drawing -----------------------------------------------------------------------

uint8_t PICKLIST::itemType(uint16_t item) {
  uint8_t type = PKNORMAL;
  std::string s;
  ITEMSTRING(item, PKGETTYPE, type, s);
  return type;
}

void PICKLIST::drawItem(uint16_t item) {
  int x = 0, y = 0;
  if (!ITEMCELL(item, x, y)) return;
  uint8_t type = PKNORMAL;
  std::string s;
  ITEMSTRING(item, PKDISPLAY, type, s);
  s.resize(PKITEMWIDTH, static_cast<char>(WBACKCHAR));
  const bool bar = item == PKCHOICE;
  uint8_t entry = PKCNORMAL;
  if (type == PKPROTECTED) {
    entry = PKCPROTECTED;
  } else if (type == PKALTERNATE) {
    entry = bar ? PKCALTSELECTED : PKCALTERNATE;
  } else if (bar) {
    entry = PKCSELECTED;
  }
  FASTWRITE(s, y, x, PKATTR(entry));
}

void PICKLIST::UPDATECONTENTS() {
  const uint8_t blank = PKATTR(PKCNORMAL);
  for (int y = WYL; y <= WYH; ++y) FASTFILL(WIDTH(), WBACKCHAR, y, WXL, blank);
  if (PKITEMS == 0) return;
  const int first = firstLine();
  const int last = std::min(linesTotal(), first + visibleLines());
  for (int line = first; line < last; ++line) {
    for (int k = 0; k < perLine(); ++k) {
      const int item = line * perLine() + k + 1;
      if (item > PKITEMS) break;
      drawItem(static_cast<uint16_t>(item));
    }
  }
  if (WFRAME.SCROLLBARCOUNT() > 0) {
    CHANGEALLSCROLLBARS(1, PKITEMS, 1, PKITEMS);
    DRAWALLSLIDERS(PKCHOICE, PKCHOICE);
  }
}

void PICKLIST::moveTo(uint16_t item) {
  if (PKITEMS == 0) return;
  item = std::clamp<uint16_t>(item, 1, PKITEMS);
  if (item == PKCHOICE) return;
  const uint16_t old = PKCHOICE;
  const uint16_t oldFirst = PKFIRST;
  PKCHOICE = item;
  scrollIntoView();
  if (PKFIRST != oldFirst) {
    UPDATECONTENTS();
    return;
  }
  drawItem(old);
  drawItem(item);
  if (WFRAME.SCROLLBARCOUNT() > 0) DRAWALLSLIDERS(PKCHOICE, PKCHOICE);
}

// --- processing ----------------------------------------------------------------------

// Type-ahead: the characters typed so far must begin an item's search text
// (letter case aside). A first character looks from the item after the bar,
// so pressing it again steps through the items it begins; a longer string
// looks from the bar itself. A string that matches nothing starts over with
// the last character alone.
bool PICKLIST::searchAhead(uint8_t ch) {
  if (ch == 0 || PKITEMS == 0) return false;
  const bool fresh = PKSEARCHSTR.empty();
  const std::string wanted = PKSEARCHSTR + static_cast<char>(ch);
  const int start = fresh ? PKCHOICE % PKITEMS : PKCHOICE - 1;  // 0-based
  for (int k = 0; k < PKITEMS; ++k) {
    const uint16_t item = static_cast<uint16_t>((start + k) % PKITEMS + 1);
    uint8_t type = PKNORMAL;
    std::string s;
    ITEMSTRING(item, PKSEARCH, type, s);
    if (s.size() >= wanted.size() && COMPUCSTRING(std::string_view(s).substr(0, wanted.size()), wanted) ==
                                         CompareResult::Equal) {
      PKSEARCHSTR = wanted;
      moveTo(item);
      return true;
    }
  }
  PKSEARCHSTR.clear();
  if (!fresh) return searchAhead(ch);
  if ((WFLAGS & WSOUNDEFFECTS) != 0) {
    SOUND(220);
    DELAY(30);
    NOSOUND();
  }
  return false;
}

bool PICKLIST::mouseCommand() {
  EVALUATEMOUSEPOS();
  FRAMECHARTYPE pos = FROUTSIDEFRAME;
  uint8_t hot = HSNONE;
  long value = 0;
  POSRESULTS(pos, hot, value);
  const bool vertical = PKORIENT != PKSNAKING;
  switch (hot) {
    case HSNONE: break;
    case HSDECV: moveTo(static_cast<uint16_t>(std::max(1, PKCHOICE - (vertical ? PKCOLS : 1)))); return false;
    case HSINCV: moveTo(static_cast<uint16_t>(std::min<int>(PKITEMS, PKCHOICE + (vertical ? PKCOLS : 1)))); return false;
    case HSDECH: moveTo(static_cast<uint16_t>(std::max(1, PKCHOICE - (vertical ? 1 : PKROWS)))); return false;
    case HSINCH: moveTo(static_cast<uint16_t>(std::min<int>(PKITEMS, PKCHOICE + (vertical ? 1 : PKROWS)))); return false;
    case HSBAR: moveTo(static_cast<uint16_t>(std::clamp<long>(value, 1, PKITEMS))); return false;
    default:  // a hot spot of the frame: the caller decides
      CWCMD = CCMOUSESEL;
      return true;
  }
  if (pos == FRINSIDEACTIVE) {
    const uint16_t item = ITEMATCELL(MOUSEXLO + MOUSEKEYWORDX, MOUSEYLO + MOUSEKEYWORDY);
    if (item == 0) return false;
    if (item != PKCHOICE) {
      moveTo(item);
      return false;
    }
    if (itemType(item) == PKPROTECTED) return false;
    if (PKCHOICEPROC == nullptr || PKCHOICEPROC(*this, item)) {
      CWCMD = CCSELECT;
      return true;
    }
    return false;
  }
  if ((WFLAGS & WALLMOUSEEVENTS) != 0) {
    CWCMD = CCMOUSESEL;
    return true;
  }
  return false;
}

void PICKLIST::PROCESSSELF() {
  if (PKITEMS == 0) {
    CWCMD = CCERROR;
    GOTERROR(EPWARNING + ECNOPICKITEMS, "No items to pick");
    return;
  }
  PKSELECTCOLORHALF();
  layout();
  scrollIntoView();
  UPDATECONTENTS();
  PKSEARCHSTR.clear();
  const int page = PKCOLS * PKROWS;
  for (;;) {
    PREMOVE();
    GETNEXTCOMMAND();
    const uint16_t cmd = CWCMD;
    if (cmd != CCCHAR) PKSEARCHSTR.clear();
    if (cmd == CCSELECT) {
      if (itemType(PKCHOICE) != PKPROTECTED && (PKCHOICEPROC == nullptr || PKCHOICEPROC(*this, PKCHOICE))) return;
      continue;
    }
    if (ISEXITCOMMAND(cmd)) return;
    const int i = PKCHOICE, n = PKITEMS;
    const bool snaking = PKORIENT == PKSNAKING;
    const int across = snaking ? PKROWS : 1;  // step to the item beside
    const int down = snaking ? 1 : PKCOLS;    // step to the item below
    switch (cmd) {
      case CCUP:
        if (i - down >= 1) moveTo(static_cast<uint16_t>(i - down));
        break;
      case CCDOWN:
        if (i + down <= n) moveTo(static_cast<uint16_t>(i + down));
        else if (!snaking && lineOf(static_cast<uint16_t>(i)) < linesTotal() - 1) moveTo(static_cast<uint16_t>(n));
        break;
      case CCLEFT:
        if (i - across >= 1) moveTo(static_cast<uint16_t>(i - across));
        break;
      case CCRIGHT:
        if (i + across <= n) moveTo(static_cast<uint16_t>(i + across));
        else if (snaking && lineOf(static_cast<uint16_t>(i)) < linesTotal() - 1) moveTo(static_cast<uint16_t>(n));
        break;
      case CCPAGEUP:
      case CCPAGEDN: {
        // The view moves by a page too, so the bar keeps its place on the screen.
        const int sign = cmd == CCPAGEDN ? 1 : -1;
        const int maxFirst = std::max(0, linesTotal() - visibleLines());
        const int first = std::clamp(firstLine() + sign * visibleLines(), 0, maxFirst);
        const uint16_t oldFirst = PKFIRST;
        PKFIRST = static_cast<uint16_t>(first * perLine() + 1);
        const uint16_t target = static_cast<uint16_t>(std::clamp(i + sign * page, 1, n));
        const uint16_t oldChoice = PKCHOICE;
        PKCHOICE = target;
        scrollIntoView();
        if (PKFIRST != oldFirst) {
          UPDATECONTENTS();
        } else if (PKCHOICE != oldChoice) {
          drawItem(oldChoice);
          drawItem(PKCHOICE);
          if (WFRAME.SCROLLBARCOUNT() > 0) DRAWALLSLIDERS(PKCHOICE, PKCHOICE);
        }
        break;
      }
      case CCHOME: moveTo(1); break;
      case CCEND: moveTo(static_cast<uint16_t>(n)); break;
      case CCCHAR: searchAhead(static_cast<uint8_t>(CWKEY & 0xFF)); break;
      case CCMOUSESEL:
        if (mouseCommand()) return;
        break;
      case CCHELP: REQUESTHELP(WHELPINDEX); break;
      default: break;
    }
  }
}

// --- page indicator ----------------------------------------------------------------

void PICKLIST::PKCLEARMOREREC(MOREREC& rec) { rec = MOREREC{}; }

uint16_t PICKLIST::PKINITMOREREC(MOREREC& rec, FRAME& frame, std::string_view moreStr, HEADERPOSTYPE posn,
                                 std::string_view upStr, std::string_view dnStr, std::string_view sepStr,
                                 uint8_t upPos, uint8_t dnPos, uint8_t sepPos, uint8_t fillCh) {
  auto fits = [&moreStr](std::string_view part, uint8_t pos) {
    return part.empty() || (pos > 0 && pos + part.size() - 1 <= moreStr.size());
  };
  if (!fits(upStr, upPos) || !fits(dnStr, dnPos) || !fits(sepStr, sepPos)) return EPNONFATAL + ECBADPARAM;
  frame.GETLASTERROR();
  frame.ADDHEADER("", posn);
  if (frame.GETLASTERROR() != 0) return EPNONFATAL + ECOUTOFMEMORY;
  rec.HDRNUM = frame.GETLASTHEADERINDEX();
  rec.moreStr.assign(moreStr);
  rec.upStr.assign(upStr);
  rec.dnStr.assign(dnStr);
  rec.sepStr.assign(sepStr);
  rec.upPos = upPos;
  rec.dnPos = dnPos;
  rec.sepPos = sepPos;
  rec.fillCh = fillCh;
  rec.shownState = 0xFF;
  return 0;
}

std::string PICKLIST::MORETEXT(const MOREREC& rec, bool above, bool below, bool longer) {
  if (!longer) return {};
  std::string s = rec.moreStr;
  auto place = [&s, &rec](const std::string& part, uint8_t pos, bool shown) {
    if (part.empty() || pos == 0) return;
    for (std::size_t k = 0; k < part.size() && pos - 1 + k < s.size(); ++k) {
      s[pos - 1 + k] = shown ? part[k] : static_cast<char>(rec.fillCh);
    }
  };
  place(rec.upStr, rec.upPos, above);
  place(rec.dnStr, rec.dnPos, below);
  place(rec.sepStr, rec.sepPos, above && below);
  return s;
}

void PICKLIST::PKRESETMOREREC(MOREREC& rec, bool longer) {
  rec.shownState = 0xFF;
  if (!longer && WFRAME.VALIDHEADER(rec.HDRNUM)) WFRAME.CHANGEHEADERSTRING(rec.HDRNUM, "");
}

void PICKLIST::PKUPDATEMOREREC(MOREREC& rec, bool above, bool below, bool longer) {
  if (rec.HDRNUM == 0xFF || !WFRAME.VALIDHEADER(rec.HDRNUM)) return;
  const uint8_t state = longer ? static_cast<uint8_t>(4 | (above ? 2 : 0) | (below ? 1 : 0)) : 0;
  const std::string text = MORETEXT(rec, above, below, longer);
  if (state == rec.shownState && WFRAME.HEADERSTRING(rec.HDRNUM) == text) return;
  rec.shownState = state;
  CHANGEHEADER(rec.HDRNUM, text);
}

void PICKLIST::PKDONEMOREREC(MOREREC& rec) { rec = MOREREC{}; }

}  // namespace tavro
