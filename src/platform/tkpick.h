#pragma once
// The pick list: a command window showing items of equal width, with a
// selection bar, movement keys, type-ahead search and mouse selection; and
// the page indicator record MOREREC kept in a frame header.
//
// Items are numbered from 1. A descendant supplies the texts through the
// virtual ITEMSTRING.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/tkwindow.h"

namespace tavro {

// ITEMSTRING modes.
inline constexpr uint8_t PKDISPLAY = 0;  // the text as shown
inline constexpr uint8_t PKSEARCH = 1;   // the bare text the type-ahead search compares
inline constexpr uint8_t PKGETTYPE = 2;  // only the item's type is asked for

// Item types.
inline constexpr uint8_t PKNORMAL = 0;
inline constexpr uint8_t PKPROTECTED = 1;  // shown, never selected
inline constexpr uint8_t PKALTERNATE = 2;  // shown in the alternate colours

// Orientation values.
inline constexpr uint8_t PKVERTICAL = 1;    // one item per row, scrolls by rows
inline constexpr uint8_t PKHORIZONTAL = 2;  // across then down, scrolls by rows
inline constexpr uint8_t PKSNAKING = 3;     // down then across, scrolls by columns

// Pick options (DEFPICKOPTIONS is copied at INITABSTRACT).
inline constexpr uint16_t PKMINHEIGHT = 0x0020;  // shrink the window to the rows needed
inline constexpr uint16_t PKWRAPAROUND = 0x0040;  // moves past either end wrap
extern uint16_t DEFPICKOPTIONS;

// PKCOLORS entries (0..23 belong to the list; 24..29 are left to descendants).
inline constexpr uint8_t PKCNORMAL = 0;
inline constexpr uint8_t PKCSELECTED = 1;
inline constexpr uint8_t PKCPROTECTED = 2;
inline constexpr uint8_t PKCALTERNATE = 3;
inline constexpr uint8_t PKCALTSELECTED = 4;
inline constexpr uint8_t PKCOLORENTRIES = 32;

class PICKLIST;
// Sets the list's orientation (and with it the layout); pass one of these
// to INITABSTRACT.
using PICKORIENTPROC = void (*)(PICKLIST& list);
void PICKVERTICAL(PICKLIST& list);
void PICKHORIZONTAL(PICKLIST& list);
void PICKSNAKING(PICKLIST& list);
// Called when the user selects an item; true ends the list.
using PICKCHOICEPROC = bool (*)(PICKLIST& list, uint16_t item);
bool SINGLECHOICE(PICKLIST& list, uint16_t item);

// The command processor pick lists start with: arrows, Home, End, PgUp,
// PgDn, Enter, Esc, Ctrl-E/X/S/D/R/C, and the mouse buttons (left selects,
// right quits). Built on first use; INITPICKCOMMANDS rebuilds it.
extern COMMANDPROCESSOR PICKCOMMANDS;
void INITPICKCOMMANDS();

// A page indicator kept in one header of a frame: the header shows moreStr
// with upStr only while there is more above, dnStr only while there is more
// below, sepStr only while both hold, and fillCh in place of each absent
// part; it is empty when the contents are not longer than the window.
// Positions are 1-based in moreStr.
struct MOREREC {
  uint8_t HDRNUM = 0xFF;  // header index; 0xFF while unused
  std::string moreStr, upStr, dnStr, sepStr;
  uint8_t upPos = 0, dnPos = 0, sepPos = 0;
  uint8_t fillCh = ' ';
  // Last state shown (so an unchanged state is not redrawn); 0xFF unknown.
  uint8_t shownState = 0xFF;
};

class PICKLIST : public COMMANDWINDOW {
 public:
  PICKLIST() = default;

  // Interior corners, colours and window options as for a window; items of
  // itemWidth columns, itemCount of them; orientation one of PICKVERTICAL,
  // PICKHORIZONTAL, PICKSNAKING; choice handler SINGLECHOICE or one's own.
  // Reads from PICKCOMMANDS and reports under UCPICK until told otherwise.
  // Fails (INITSTATUS) like the window, or 8501 for an item width of 0 or one
  // wider than the interior.
  bool INITABSTRACT(int x1, int y1, int x2, int y2, const COLORSET& colors, uint32_t options,
                    uint16_t itemWidth, uint16_t itemCount, PICKORIENTPROC orientation,
                    PICKCHOICEPROC choiceHandler);
  void DONE() override;

  // The item's text for mode, and its type (PKNORMAL unless changed).
  virtual void ITEMSTRING(uint16_t item, uint8_t mode, uint8_t& itemType, std::string& s);
  // Called before each command is read; does nothing here.
  virtual void PREMOVE() {}

  // Draws every visible item, the bar on the current one.
  void UPDATECONTENTS() override;
  // Runs the list: with no items reports 28200 "No items to pick" and ends
  // at once with CCERROR. Otherwise moves the bar on CCUP, CCDOWN, CCLEFT,
  // CCRIGHT, CCPAGEUP, CCPAGEDN, CCHOME, CCEND; searches ahead on CCCHAR;
  // a click moves the bar, a click on the bar selects (ending with
  // CCSELECT), a click on a frame hot spot ends with CCMOUSESEL; CCSELECT
  // ends when the choice handler agrees; CCQUIT, CCERROR, commands of 200
  // and above and the exit set end at once.
  void PROCESSSELF() override;
  uint8_t ERRORUNITCODE() const override { return CWUNITCODE; }

  // The item under the bar (1-based), 0 when there are no items.
  uint16_t GETLASTCHOICE() const { return PKITEMS == 0 ? 0 : PKCHOICE; }
  // Puts the bar on item (clamped) and scrolls it into view.
  void SETINITIALCHOICE(uint16_t item);
  // New item count; the bar and the view are kept in range.
  void CHANGENUMITEMS(uint16_t itemCount);
  // Item shown at an absolute cell of the interior, 0 if none.
  uint16_t ITEMATCELL(int x, int y) const;
  // Where item sits on the screen now; false when it is not visible.
  bool ITEMCELL(uint16_t item, int& x, int& y) const;

  // Selects the half of PKCOLORS for the display in use (USECOLOR).
  void PKSELECTCOLORHALF();
  uint8_t PKATTR(uint8_t entry) const { return PKCOLORS[PKCOLORHALF][entry]; }

  // --- page indicator ---
  void PKCLEARMOREREC(MOREREC& rec);
  // Sets rec up over a new empty header of frame at posn. Returns 0, 18501
  // when a part string is not empty and its position is 0 or it would reach
  // past the end of moreStr, or 10008 when the frame has no room.
  uint16_t PKINITMOREREC(MOREREC& rec, FRAME& frame, std::string_view moreStr, HEADERPOSTYPE posn,
                         std::string_view upStr, std::string_view dnStr, std::string_view sepStr,
                         uint8_t upPos, uint8_t dnPos, uint8_t sepPos, uint8_t fillCh);
  // Forgets the state shown; with longer false the header becomes empty.
  void PKRESETMOREREC(MOREREC& rec, bool longer);
  // Shows the state in header rec.HDRNUM of WFRAME (drawn at once when the
  // window is on the screen and the text changed).
  void PKUPDATEMOREREC(MOREREC& rec, bool above, bool below, bool longer);
  void PKDONEMOREREC(MOREREC& rec);
  // The header text for a state (exposed for tests and descendants).
  static std::string MORETEXT(const MOREREC& rec, bool above, bool below, bool longer);

  // --- fields ---
  uint16_t PKITEMS = 0;
  uint16_t PKITEMWIDTH = 0;
  uint16_t PKCHOICE = 1;  // item under the bar
  uint16_t PKFIRST = 1;   // first item of the first visible row or column
  uint8_t PKORIENT = PKSNAKING;
  uint16_t PKOPTIONS = 0;
  uint8_t PKCOLS = 1;  // visible item columns
  uint8_t PKROWS = 1;  // visible item rows
  PICKCHOICEPROC PKCHOICEPROC = SINGLECHOICE;
  // Monochrome half first, colour half second.
  std::array<std::array<uint8_t, PKCOLORENTRIES>, 2> PKCOLORS{};
  uint8_t PKCOLORHALF = 1;
  std::string PKSEARCHSTR;  // what the user has typed ahead

 protected:
  // Lays the items out for the current size and orientation.
  void layout();
  // Grid place of item (0-based line = row or column of the scroll
  // direction); visible lines are [firstLine, firstLine + visibleLines).
  int lineOf(uint16_t item) const;
  int linesTotal() const;
  int visibleLines() const;
  int perLine() const;  // items per scroll line
  int firstLine() const { return lineOf(PKFIRST); }
  void scrollIntoView();
  void drawItem(uint16_t item);
  void moveTo(uint16_t item);
  bool searchAhead(uint8_t ch);
  // Handles a click; true when processing ends.
  bool mouseCommand();
  uint8_t itemType(uint16_t item);
};

}  // namespace tavro
