// The help window base: construction and destruction, the file behind it,
// its two frames and modes, the topic header and page indicator, and the
// top-level choice between the topic loop and the topic index.

#include <algorithm>
#include <utility>

#include "help/helpwindow.h"
#include "platform/tkcrt.h"

namespace tavro {

ABSTRACTHELPWINDOW::~ABSTRACTHELPWINDOW() { ABSTRACTHELPWINDOW::DONE(); }

// ---- construction ---------------------------------------------------------------

void ABSTRACTHELPWINDOW::HWRAWINIT() {
  HWCURTOPIC = 0;
  HWPRVTOPIC = 0;
  HWPCKTOPIC = 0;
  HWFLAGS = 0;
  HWHELPPAD = 1;
  HWPICKPAD = 1;
  HWTOPICHDR = 0xFF;
  HWHDRPADSIZE = 0;
  HWMAXHDRLEN = 0;
  HWPREVHOTSPOT = 0;
  HWPREVSPOTPOS = FRTL;
  PKCLEARMOREREC(HWMOREREC);
  HWUSERNESTED = NONESTEDACTION;
}

bool ABSTRACTHELPWINDOW::INITDELUXE(int x1, int y1, int x2, int y2, const COLORSET& colors,
                                    uint32_t options, const std::string& helpFile,
                                    PICKORIENTPROC orientation, uint16_t helpOptions) {
  HWRAWINIT();
  // The high byte is state that only the window sets.
  HWFLAGS = helpOptions & ~BADHELPOPTIONS;
  file_.setStaticNameBuffer((HWFLAGS & HWSTATICNAMEBUFFER) != 0);

  uint16_t status = HWOPENHELP(helpFile);
  if (status == 0) status = HWCHECKHEADER();
  if (status != 0) {
    DONE();
    INITSTATUS = status;
    return false;
  }

  const uint16_t itemWidth = static_cast<uint16_t>(file_.longestPick() + 2 * HWPICKPAD);
  const uint16_t itemCount = file_.header()->PICKTOPICS;
  uint8_t right = static_cast<uint8_t>(x2);
  HWSETWIDTH(options, static_cast<uint8_t>(x1), right);

  // The index keeps the window's full height however few names it lists.
  const uint16_t savedPickOptions = DEFPICKOPTIONS;
  DEFPICKOPTIONS &= static_cast<uint16_t>(~PKMINHEIGHT);
  bool built = INITABSTRACT(x1, y1, right, y2, colors, options, itemWidth, itemCount, orientation,
                            SINGLECHOICE);
  DEFPICKOPTIONS = savedPickOptions;
  if (!built) {
    status = INITSTATUS;
    DONE();
    INITSTATUS = status;
    return false;
  }
  HWFLAGS |= HWPICKLISTINIT;

  HWSETHELPATTRS(colors);
  HWINITPART2();

  if (HWFLAGS & HWSTATICNAMEBUFFER) {
    status = HWLOADTOPICNAMES();
    if (status != 0) {
      DONE();
      INITSTATUS = status;
      return false;
    }
  }
  return true;
}

void ABSTRACTHELPWINDOW::HWSETWIDTH(uint32_t options, uint8_t x1, uint8_t& x2) {
  if (x2 != 0) return;
  int right = x1 + file_.windowWidth() + 2 * HWHELPPAD - 1;
  int limit = (options & WBORDERED) ? SCREENWIDTH() - 1 : SCREENWIDTH();
  x2 = static_cast<uint8_t>(std::min(right, limit));
}

void ABSTRACTHELPWINDOW::HWSETHELPATTRS(const COLORSET& colors) {
  const std::pair<uint8_t, uint8_t> pairs[6] = {
      {colors.TEXTMONO, colors.TEXTCOLOR},           {colors.FLEXAHELPMONO, colors.FLEXAHELPCOLOR},
      {colors.FLEXBHELPMONO, colors.FLEXBHELPCOLOR}, {colors.FLEXCHELPMONO, colors.FLEXCHELPCOLOR},
      {colors.UNSELXREFMONO, colors.UNSELXREFCOLOR}, {colors.SELXREFMONO, colors.SELXREFCOLOR},
  };
  for (int i = 0; i < 6; ++i) {
    PKCOLORS[0][kTextColorEntry + i] = pairs[i].first;
    PKCOLORS[1][kTextColorEntry + i] = pairs[i].second;
  }
}

void ABSTRACTHELPWINDOW::HWINITPART2() {
  CWCMDPTR = &HELPCOMMANDS;
  CWUNITCODE = UCHELP;
  INITHELPFRAME();
  HWCURSOR = CUHIDDEN;
  HWCURSORX = static_cast<uint8_t>(WXL + HWHELPPAD);
  HWCURSORY = WYL;
  if (PKITEMS == 0) HWFLAGS &= static_cast<uint16_t>(~HWPICKINDEX);
  SETEXITCOMMANDS(HELPEXITCOMMANDS);
}

void ABSTRACTHELPWINDOW::INITHELPFRAME() {
  HWFRAME.FRINITFROM(WFRAME);
  HWFLAGS |= HWHELPFRAMEINIT;
}

void ABSTRACTHELPWINDOW::DONE() {
  HWSTACK.DONE();
  PKDONEMOREREC(HWMOREREC);
  if (HWFLAGS & HWHELPFRAMEINIT) HWFRAME.DONE();
  // File record, name tables, topic buffer, header, in that order.
  file_.release();
  if (HWFLAGS & HWPICKLISTINIT) PICKLIST::DONE();
  HWFLAGS = 0;
  HWCURTOPIC = HWPRVTOPIC = 0;
}

// ---- the file -------------------------------------------------------------------

uint16_t ABSTRACTHELPWINDOW::HWOPENHELP(const std::string& name) {
  uint16_t status = file_.HWOPENHELP(name);
  if (file_.isOpen()) HWFLAGS |= HWHELPFILEOPEN;
  return status;
}

uint16_t ABSTRACTHELPWINDOW::HWCHECKHEADER() { return file_.HWCHECKHEADER(); }
uint16_t ABSTRACTHELPWINDOW::HWLOADTOPICNAMES() { return file_.HWLOADTOPICNAMES(); }
void ABSTRACTHELPWINDOW::HWFREETOPICNAMES() { file_.HWFREETOPICNAMES(); }
uint16_t ABSTRACTHELPWINDOW::HWLOADTOPIC() { return file_.HWLOADTOPIC(HWCURTOPIC); }

uint16_t ABSTRACTHELPWINDOW::HWGETTOPICNAME(uint16_t topic, std::string& name) {
  return file_.HWGETTOPICNAME(topic, name);
}

TopicText ABSTRACTHELPWINDOW::topicText() const {
  if (!file_.text()) return {};
  std::size_t size = std::size_t{file_.bufferSize()} + HelpFile::kTopicGuard;
  return TopicText{file_.text(), static_cast<uint16_t>(std::min<std::size_t>(size, 0xFFFF))};
}

// ---- headers and the page indicator ---------------------------------------------

void ABSTRACTHELPWINDOW::ADDTOPICHEADER(uint8_t padSize, uint8_t maxLen, HEADERPOSTYPE posn) {
  HWFRAME.ADDHEADER("", posn);
  if (HWFRAME.GETLASTERROR() != 0) {
    GOTERROR(ECOUTOFMEMORY, EMINSUFFICIENTMEMORY);
    return;
  }
  HWTOPICHDR = HWFRAME.GETLASTHEADERINDEX();
  HWMAXHDRLEN = maxLen;
  HWHDRPADSIZE = padSize;
}

void ABSTRACTHELPWINDOW::ADDMOREHELPHEADER(const std::string& moreStr, HEADERPOSTYPE posn,
                                           const std::string& upStr, const std::string& dnStr,
                                           const std::string& sepStr, uint8_t upPos, uint8_t dnPos,
                                           uint8_t sepPos) {
  uint16_t status = PKINITMOREREC(HWMOREREC, HWFRAME, std::string_view(moreStr).substr(0, 80), posn,
                                  std::string_view(upStr).substr(0, 10),
                                  std::string_view(dnStr).substr(0, 10),
                                  std::string_view(sepStr).substr(0, 10), upPos, dnPos, sepPos, ' ');
  if (status != 0) {
    PKCLEARMOREREC(HWMOREREC);
    GOTERROR(status, EMNULLERROR);
  }
}

void ABSTRACTHELPWINDOW::SETPREVTOPICHOTSPOT(uint8_t hotCode, FRAMECHARTYPE spotPos) {
  HWPREVHOTSPOT = hotCode;
  HWPREVSPOTPOS = spotPos;
}

uint16_t ABSTRACTHELPWINDOW::HWGETHEADERSTRING(std::string& s) {
  uint16_t status = HWGETTOPICNAME(HWCURTOPIC, s);
  if (status != 0) return status;
  if (s.empty()) return 0;
  const int pad = HWHDRPADSIZE;
  if (static_cast<int>(s.size()) + 2 * pad > HWMAXHDRLEN) {
    int room = HWMAXHDRLEN - 2 * pad;
    s.resize(room > 0 ? static_cast<std::size_t>(room) : 0);
  }
  if (pad > 0) s = std::string(pad, ' ') + s + std::string(pad, ' ');
  return 0;
}

void ABSTRACTHELPWINDOW::HWCHANGEHEADER(uint8_t index, const std::string& s) {
  if (!RWVALIDMAINHEADER(index)) return;
  if (HWFLAGS & HWMODECHANGEPENDING) {
    // The topic loop draws the whole frame once the text is up.
    WFRAME.CHANGEHEADERSTRING(index, s);
  } else {
    CHANGEHEADER(index, s);
  }
}

uint8_t ABSTRACTHELPWINDOW::HWSETATTR(uint8_t marker) const {
  uint8_t entry = kTextColorEntry;
  if (marker >= ATTR1TOGGLE && marker <= ATTR3TOGGLE) entry = static_cast<uint8_t>(entry + marker);
  if (marker == XREFTOGGLE) entry = static_cast<uint8_t>(entry + 4);
  return PKCOLORS[PKCOLORHALF][entry];
}

// ---- modes ----------------------------------------------------------------------

void ABSTRACTHELPWINDOW::HWSETHELPMODE(bool helpMode) {
  const bool active = (HWFLAGS & HWHELPMODEACTIVE) != 0;
  if (helpMode == active) return;
  WFRAME.swap(HWFRAME);
  std::swap(WCURSOR, HWCURSOR);
  std::swap(WCURSORX, HWCURSORX);
  std::swap(WCURSORY, HWCURSORY);
  if (ISCURRENT()) {
    if (helpMode) {
      // The index frame stays up until the topic loop has drawn the text.
      HWFLAGS |= HWMODECHANGEPENDING;
    } else {
      HWFRAME.ERASESHADOWS();
      WFRAME.DRAW();
    }
    SETCURSOR(WCURSOR);
    GOTOXYABS(WCURSORX, WCURSORY);
  }
  if (helpMode) {
    HWFLAGS |= HWHELPMODEACTIVE;
  } else {
    HWFLAGS &= static_cast<uint16_t>(~HWHELPMODEACTIVE);
  }
}

void ABSTRACTHELPWINDOW::DRAW() { PICKLIST::DRAW(); }

void ABSTRACTHELPWINDOW::UPDATECONTENTS() {
  if (HWFLAGS & HWHELPMODEACTIVE) {
    if (HWCURTOPIC == 0) {
      CLEAR();
    } else {
      HWUPDATEHELP();
    }
    return;
  }
  bool loadedHere = false;
  if (!file_.namesLoaded()) {
    uint16_t status = HWLOADTOPICNAMES();
    if (status != 0) {
      GOTERROR(static_cast<uint16_t>(EPNONFATAL + status), EMNULLERROR);
      return;
    }
    loadedHere = true;
  }
  PICKLIST::UPDATECONTENTS();
  if (loadedHere) HWFREETOPICNAMES();
}

// ---- topics ---------------------------------------------------------------------

void ABSTRACTHELPWINDOW::SETTOPIC(uint16_t topic) {
  if (topic > file_.highestTopic()) {
    GOTERROR(EPNONFATAL + ECNOHELPFORTOPIC, EMNULLERROR);
    return;
  }
  HWPUSHNEWTOPIC(topic);
}

void ABSTRACTHELPWINDOW::PROCESSSELF() {
  if (HWSTACK.ELEMENTS() > 0) {
    HWSHOWTOPTOPIC();
  } else {
    HWPICKHELPTOPIC();
  }
}

bool ABSTRACTHELPWINDOW::HWHELPINDEX() {
  HWPUSHCURTOPIC();
  SETTOPIC(0);
  PROCESSSELF();
  switch (CWCMD) {
    case CCSELECT:
      HWSETHELPMODE(true);
      HWNEWTOPIC(HWPCKTOPIC);
      return false;
    case CCPREVTOPIC:
      HWSETHELPMODE(true);
      HWPOPCURTOPIC();
      return false;
    default:
      // Left in index mode; the place saved above is on top of the history,
      // so the next run shows it again.
      return true;
  }
}

}  // namespace tavro
