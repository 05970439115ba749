#pragma once
// The hypertext help window.
//
// ABSTRACTHELPWINDOW is a pick list whose items are the topic names of a help
// file (index mode) and which, in topic mode, shows one topic's text in a
// second frame. SCROLLINGHELPWINDOW draws and navigates that text: a cursor,
// line and page scrolling, horizontal scrolling, cross-references, a history
// of visited places, the mouse and the scroll bars.
//
// The help file itself lives in a HelpFile; the window holds one and reports
// its failures through the window's error routine.

#include <cstdint>
#include <string>

#include "help/helpfile.h"
#include "help/shline.h"
#include "platform/tkcmd.h"
#include "platform/tkframe.h"
#include "platform/tkpick.h"
#include "platform/tkroot.h"
#include "platform/tkwindow.h"

namespace tavro {

// ---- options and state flags (HWFLAGS) -----------------------------------
// HWSTATICNAMEBUFFER, HWHELPFILEOPEN and HWHELPINMEM come with the file format.
inline constexpr uint16_t HWPICKINDEX = 0x0002;
inline constexpr uint16_t HWCLEARSTACKATEXIT = 0x0004;
inline constexpr uint16_t HWMOUSEPAGE = 0x0008;
inline constexpr uint16_t HWADJUSTSCROLL = 0x0010;
inline constexpr uint16_t HWBLOCKMARK = 0x0020;
inline constexpr uint16_t HWPICKLISTINIT = 0x0100;
inline constexpr uint16_t HWMODECHANGEPENDING = 0x0200;
inline constexpr uint16_t HWPROCESSINGHELP = 0x0400;
inline constexpr uint16_t HWHELPFRAMEINIT = 0x0800;
inline constexpr uint16_t HWHELPMODEACTIVE = 0x1000;
inline constexpr uint16_t DEFHELPOPTIONS = HWPICKINDEX | HWADJUSTSCROLL;
inline constexpr uint16_t BADHELPOPTIONS = 0xFF00;  // state only the window sets

inline constexpr uint8_t UCHELP = 12;  // unit code of the help window's errors
inline constexpr uint8_t MAXPREVIOUSTOPICS = 20;
inline constexpr uint16_t PICKTOPIC = 0;  // a history place for the topic index
inline constexpr uint16_t kNoTopic = 0xFFFF;
// First of the six PKCOLORS entries for topic text: plain, highlights A to C,
// cross-reference, selected cross-reference.
inline constexpr uint8_t kTextColorEntry = 24;

// Room for the default key table of the shared help command processor.
inline constexpr std::size_t kHelpKeySetBytes = 210;

// The key processor shared by all help windows and the commands that end a
// help window's processing besides those the toolkit always honours.
extern COMMANDPROCESSOR HELPCOMMANDS;
extern const CMDSET HELPEXITCOMMANDS;
// (Re)builds HELPCOMMANDS from the default key table; run once at start.
void initHelpCommands();

class ABSTRACTHELPWINDOW;
using HWNESTEDFUNC = bool (*)(ABSTRACTHELPWINDOW& window);
bool NONESTEDACTION(ABSTRACTHELPWINDOW& window);

// One place in the topic history.
struct SHSTACKREC {
  uint16_t STOPIC = 0;
  SHLINEREC FIRST;
  SHLINEREC LAST;
  int16_t HOROFS = 1;
  uint8_t CURSX = 1;  // 1-based within the interior
  uint8_t CURSY = 1;
};

class ABSTRACTHELPWINDOW : public PICKLIST {
 public:
  ABSTRACTHELPWINDOW() = default;
  ~ABSTRACTHELPWINDOW() override;

  // X2 = 0 leaves the right edge to the help file's WINDOWWIDTH.
  bool INITDELUXE(int x1, int y1, int x2, int y2, const COLORSET& colors,
                  uint32_t options, const std::string& helpFile, PICKORIENTPROC orientation,
                  uint16_t helpOptions);
  void DONE() override;

  // ---- set-up by the caller ----
  void ADDTOPICHEADER(uint8_t padSize, uint8_t maxLen, HEADERPOSTYPE posn);
  void ADDMOREHELPHEADER(const std::string& moreStr, HEADERPOSTYPE posn, const std::string& upStr,
                         const std::string& dnStr, const std::string& sepStr, uint8_t upPos,
                         uint8_t dnPos, uint8_t sepPos);
  void SETPREVTOPICHOTSPOT(uint8_t hotCode, FRAMECHARTYPE spotPos);

  // ---- use ----
  void SETTOPIC(uint16_t topic);
  uint16_t CURRENTTOPIC() const { return HWCURTOPIC; }
  uint16_t GETTOPICCHOICE() const { return HWPCKTOPIC; }
  StaticQueueOf<SHSTACKREC>* TOPICSTACKPTR() { return &HWSTACK; }

  void DRAW() override;
  void UPDATECONTENTS() override;
  void PROCESSSELF() override;
  void ITEMSTRING(uint16_t item, uint8_t mode, uint8_t& itemType, std::string& s) override;

  virtual uint16_t FINDNEXTTOPIC(uint16_t start, bool wrap, const void* key, HWMATCHFUNC match);
  virtual uint16_t FINDTOPIC(const std::string& name, HWMATCHFUNC match);
  virtual uint16_t CURRENTXREFTOPIC() = 0;
  virtual void HWSETUPFORSCROLLBARS() = 0;
  virtual void HWUPDATESCROLLBARS() = 0;
  virtual void HWNEWTOPIC(uint16_t topic) = 0;
  virtual void HWPUSHNEWTOPIC(uint16_t topic) = 0;
  virtual void HWPUSHCURTOPIC() = 0;
  virtual void HWPOPCURTOPIC() = 0;
  virtual void HWUPDATEHELP() = 0;
  virtual void HWSHOWTOPTOPIC() = 0;

  // ---- the file, through the HelpFile ----
  uint16_t HWOPENHELP(const std::string& name);
  uint16_t HWCHECKHEADER();
  uint16_t HWLOADTOPICNAMES();
  void HWFREETOPICNAMES();
  uint16_t HWLOADTOPIC();
  uint16_t HWGETTOPICNAME(uint16_t topic, std::string& name);
  std::string HWREALTOPICNAME(uint16_t nameOfs) const { return file_.HWREALTOPICNAME(nameOfs); }
  const HelpFile& helpFile() const { return file_; }

  // ---- internal, shared with the scrolling window ----
  void HWSETHELPMODE(bool helpMode);
  bool HWHELPINDEX();
  uint16_t HWGETHEADERSTRING(std::string& s);
  void HWCHANGEHEADER(uint8_t index, const std::string& s);
  uint8_t HWSETATTR(uint8_t marker) const;
  void HWPICKHELPTOPIC();

  // ---- fields ----
  uint16_t HWCURTOPIC = 0;
  uint16_t HWPRVTOPIC = 0;
  uint16_t HWPCKTOPIC = 0;
  uint16_t HWFLAGS = 0;
  uint8_t HWPICKPAD = 1;
  uint8_t HWHELPPAD = 1;
  uint8_t HWTOPICHDR = 0xFF;
  uint8_t HWHDRPADSIZE = 0;
  uint8_t HWMAXHDRLEN = 0;
  uint8_t HWPREVHOTSPOT = 0;
  FRAMECHARTYPE HWPREVSPOTPOS = FRTL;
  MOREREC HWMOREREC;
  FRAME HWFRAME;
  CURSORTYPE HWCURSOR = CUHIDDEN;
  uint8_t HWCURSORX = 0;
  uint8_t HWCURSORY = 0;
  StaticQueueOf<SHSTACKREC> HWSTACK;
  HWNESTEDFUNC HWUSERNESTED = NONESTEDACTION;

 protected:
  void HWRAWINIT();
  void HWSETWIDTH(uint32_t options, uint8_t x1, uint8_t& x2);
  void HWSETHELPATTRS(const COLORSET& colors);
  void HWINITPART2();
  void INITHELPFRAME();
  // The loaded topic as the line scans see it.
  TopicText topicText() const;

  HelpFile file_;
};

class SCROLLINGHELPWINDOW : public ABSTRACTHELPWINDOW {
 public:
  using SHSENDFUNC = bool (*)(SCROLLINGHELPWINDOW& window, uint16_t begin, uint16_t end);

  SCROLLINGHELPWINDOW() = default;

  bool INITCUSTOM(int x1, int y1, int x2, int y2, const COLORSET& colors, uint32_t options,
                  const std::string& fileName, PICKORIENTPROC orientation);
  bool INITDELUXE(int x1, int y1, int x2, int y2, const COLORSET& colors,
                  uint32_t options, const std::string& fileName, PICKORIENTPROC orientation,
                  uint16_t helpOptions);
  uint16_t SHFINALINIT();

  // ---- slots filled here ----
  uint16_t CURRENTXREFTOPIC() override;
  void HWSETUPFORSCROLLBARS() override;
  void HWUPDATESCROLLBARS() override;
  void HWNEWTOPIC(uint16_t topic) override;
  void HWPUSHNEWTOPIC(uint16_t topic) override;
  void HWPUSHCURTOPIC() override;
  void HWPOPCURTOPIC() override;
  void HWUPDATEHELP() override;
  void HWSHOWTOPTOPIC() override;

  // ---- line machinery ----
  void SHINITFIRST(SHLINEREC& line) const { shInitFirst(line); }
  void SHNEXTLINE(const SHLINEREC& line, SHLINEREC& next) const;
  void SHPREVLINE(const SHLINEREC& line, SHLINEREC& prev) const;
  void SHFINDLASTLINE();
  uint16_t SHLINELEN(const SHLINEREC& line) const;
  void SHDRAWLINE(uint8_t row, SHLINEREC& line);
  void SHINITMAXOFS();
  void SHSETMAXSCROLL();
  void SETMAXSCROLL(int16_t maxCol);

  // ---- commands ----
  bool SHEVALUATECMD();
  void SHUPLINE();
  void SHDOWNLINE();
  void SHSCROLLUP();
  void SHSCROLLDOWN();
  void SHLEFT();
  void SHRIGHT();
  void SHPAGEUP();
  void SHPAGEDN();
  void SHSCREENTOP();
  void SHSCREENBOT();
  void SHSTARTOFLINE();
  void SHENDOFLINE();
  void SHTOPOFFILE();
  void SHENDOFFILE();
  void SHFINDCURLINE(SHLINEREC& line) const;
  void SHFINDCURPOS(SHLINEREC& line, uint16_t& col) const;
  void SHPOSITIONCURSOR(int x, int y);
  void SHHORIZSCROLL(int col);
  static bool SHSEPARATOR(uint8_t ch) { return ch == ' '; }
  void SHUPDATEHELPASNEEDED();

  // ---- words and cross-references ----
  void SHWORDLEFT();
  void SHWORDRIGHT();
  void SHXREFRIGHT();
  void SHXREFLEFT();
  bool SHSELECTXREF();
  uint16_t SHFINDXREFTOPIC(int x, int y) const;

  // ---- mouse ----
  bool SHEVALUATEMOUSECMD();

  // ---- fields ----
  SHLINEREC SHFIRST;
  SHLINEREC SHLAST{kNoLine, 0, {}};
  int16_t SHCURCOL = 1;
  int16_t SHPRVCOL = 0;
  int16_t SHMAXCOL = 1;
  int16_t SHVERTSCR = 0;
  uint16_t SHINITBOTOFS = kNoLine;
  uint16_t SHMAXBOTOFS = 0;
  uint8_t SHBLOCKCOLOR = 0;
  uint8_t SHBLOCKMONO = 0;
  uint16_t SHBLOCKBEGIN = 0;
  uint16_t SHBLOCKEND = 0;
  bool SHBLOCKON = false;
  SHSENDFUNC SHSEND = nullptr;

 private:
  // Page indicator flags for the current view.
  void updateMoreHeader();
  // First and last text columns and the cursor's column in the line.
  int textLeft() const { return WXL + HWHELPPAD; }
  int textRight() const { return WXH - HWHELPPAD; }
  // Moves SHFIRST and SHLAST down (up) one line together; false at the end.
  bool stepViewDown();
  bool stepViewUp();
  void verticalBarDrag(uint32_t value);
  // The target of the cross-reference shown in a cell (offsets from WXL,
  // WYL); found tells whether there is one, whatever number it names.
  uint16_t xrefAt(int x, int y, bool& found) const;
  // Goes to a cross-reference's target, keeping the present place to come
  // back to. XREFFORINDEX opens the index instead: true when it was left
  // without a pick, which ends the topic loop.
  bool followXref(uint16_t topic);
};

}  // namespace tavro
