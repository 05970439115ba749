#include "tutorial/helpunit.h"

#include "exercises/exercise.h"
#include "exercises/halt.h"
#include "exercises/sprite.h"
#include "platform/tkcrt.h"
#include "platform/tkstring.h"
#include "platform/tkwindow.h"
#include "shell/globals.h"
#include "shell/io.h"

namespace tavro {

SCROLLINGHELPWINDOW HELPWINDOW;
bool HELPINSTALLED = false;

namespace {

// The interior of the tutorial window; its frame lies one cell outside.
constexpr uint8_t kLeft = 8, kTop = 3, kRight = 71, kBottom = 21;
constexpr int kInteriorWidth = kRight - kLeft + 1;
constexpr int kInteriorHeight = kBottom - kTop + 1;

// Hot codes of the frame spots the loop acts on.
constexpr uint8_t kSpotBack = HSREGION0;
constexpr uint8_t kSpotIndex = HSREGION1;
constexpr uint8_t kSpotQuit = HSREGION2;
constexpr uint8_t kSpotPageUp = HSREGION3;
constexpr uint8_t kSpotPageDown = HSREGION4;
constexpr uint8_t kSpotTitle = HSREGION5;
constexpr uint8_t kSpotLeftSide = HSREGION6;

struct KeyChange {
  uint16_t command;
  uint16_t key;
  const char* failure;
};

// In this order; the last one only with a mouse.
constexpr KeyChange kKeyChanges[] = {
    {CCPREVTOPIC, 0x001B, "Failed to change Last Topic.  "},
    {CCQUIT, 0x4400, "Failed to change Quit key.  "},
    {CCUSER0, 0x3C00, "Failed to change F2 key.  "},
    {CCUSER1, 0x4300, "Failed to change F9 key.  "},
    {CCUSER2, 0x4100, "Failed to change F7 key.  "},
    {CCUSER3, 0x4200, "Failed to change F8 key.  "},
};
constexpr KeyChange kRightButtonChange = {CCPREVTOPIC, 0xEE00,
                                          "Failed to change right mouse button.  "};

void changeKey(const KeyChange& change) {
  HELPCOMMANDS.ADDCOMMAND(change.command, 1, change.key, 0);
  uint16_t error = HELPCOMMANDS.GETLASTERROR();
  if (error != 0) haltWithStatus(change.failure, error);
}

// Frame texts, hot spots, shadows and scroll bars of both frames. While the
// window is in index mode, WFRAME is the index frame and HWFRAME the topic
// frame.
void decorateFrames() {
  FRAME& index = HELPWINDOW.WFRAME;
  FRAME& topic = HELPWINDOW.HWFRAME;
  topic.ADDHEADER(" ESC = Back ", HETL);
  index.ADDHEADER(" ESC = Back ", HETL);
  topic.ADDHEADER(" F1 = Index ", HEBL);
  topic.ADDHEADER(" F10 = Quit ", HETR);
  index.ADDHEADER(" F10 = Quit ", HETR);

  if (MOUSEINSTALLED()) {
    topic.ADDHOTHEADER(HETL, kSpotBack, 18);
    index.ADDHOTHEADER(HETL, kSpotBack, 18);
    HELPWINDOW.SETPREVTOPICHOTSPOT(kSpotBack, FRTL);
    topic.ADDHOTHEADER(HEBL, kSpotIndex, 12);
    topic.ADDHOTHEADER(HETR, kSpotQuit, 12);
    index.ADDHOTHEADER(HETR, kSpotQuit, 12);
    topic.ADDHOTREGION(FRBR, kSpotPageUp, -18, 0, 7, 1);
    topic.ADDHOTREGION(FRBR, kSpotPageDown, -10, 0, 9, 1);
    index.ADDHOTREGION(FRTL, kSpotTitle, 19, 0, 24, 1);
    topic.ADDHOTREGION(FRTL, kSpotTitle, 19, 0, 24, 1);
    topic.ADDHOTREGION(FRTL, kSpotLeftSide, 0, 1, 1, kInteriorHeight);
    HELPCOMMANDS.CPOPTIONSON(CPENABLEMOUSE);
  }

  index.ADDCUSTOMSHADOW(176, FRBB, 2, 1, kInteriorWidth + 2, 1, 7, 7);
  index.ADDCUSTOMSHADOW(176, FRRR, 1, 1, 2, kInteriorHeight + 2, 7, 7);
  topic.ADDCUSTOMSHADOW(177, FRBB, 2, 1, kInteriorWidth + 2, 1, 7, 7);
  topic.ADDCUSTOMSHADOW(177, FRRR, 1, 1, 2, kInteriorHeight + 2, 7, 7);

  topic.ADDCUSTOMSCROLLBAR(FRRR, 0, 2147483647L, 1, 1, 32, 219, STANDARDCOLORSET);
  index.ADDCUSTOMSCROLLBAR(FRBB, 0, 2147483647L, 1, 1, 32, 219, STANDARDCOLORSET);
}

void dropNewestPlace() {
  SHSTACKREC scratch;
  HELPWINDOW.TOPICSTACKPTR()->POPTAIL(scratch);
}

// True when the user confirmed quitting.
bool confirmQuit() {
  HELPWINDOW.ERASE();
  if (SURE(28, 10, "Quit?  Are you sure? (Y/n)")) return true;
  if (HELPWINDOW.CURRENTTOPIC() == 0) HELPWINDOW.SETTOPIC(0);
  THESPRITE.MOVE(38, 10);
  HELPWINDOW.DRAW();
  return false;
}

// True when the click asked to quit and the user confirmed.
bool dispatchClick(uint16_t f9Topic) {
  HELPWINDOW.EVALUATEPOS(MOUSEKEYWORDX, MOUSEKEYWORDY);
  FRAMECHARTYPE framePos = FROUTSIDEFRAME;
  uint8_t hotCode = HSNONE;
  long value = 0;
  HELPWINDOW.POSRESULTS(framePos, hotCode, value);
  switch (hotCode) {
    case kSpotBack:
      break;  // the window has already gone back one topic
    case kSpotIndex:
      HELPWINDOW.SETTOPIC(0);
      break;
    case kSpotQuit:
      return confirmQuit();
    case kSpotPageUp:
      dropNewestPlace();
      STUFFKEY(PAGEUP);
      break;
    case kSpotPageDown:
      dropNewestPlace();
      STUFFKEY(PAGEDOWN);
      break;
    case kSpotTitle:
      HELPWINDOW.SETTOPIC(f9Topic);
      break;
    case kSpotLeftSide:
      dropNewestPlace();
      STUFFKEY(TAB);
      break;
    default:
      // The pick list's choice is an item of the index; the topic it stands
      // for is what the window remembers as the chosen topic.
      HELPWINDOW.SETTOPIC(HELPWINDOW.GETTOPICCHOICE());
      break;
  }
  return false;
}

}  // namespace

// Why one step: where both tests hold, the second decides; setting the topic
// once keeps the history free of a place that was never shown.
PageStep pageStep(const PageRing& ring, uint16_t t, bool back) {
  auto low = [](uint16_t v) { return static_cast<int>(v & 0xFF); };
  int lt = low(t);
  PageStep step;
  bool entry = lt == low(ring.startTopic) || lt == low(ring.entryTopic1) ||
               lt == low(ring.entryTopic2) || lt == low(ring.f9Topic);
  if (!back) {
    if (lt >= low(ring.firstPage) && lt <= low(ring.lastPage) - 1) step = {true, uint16_t(t + 1)};
    if (entry || lt == low(ring.lastPage)) step = {true, ring.firstPage};
  } else {
    if (lt >= low(ring.firstPage) + 1 && lt <= low(ring.lastPage)) step = {true, uint16_t(t - 1)};
    if (entry || lt == low(ring.firstPage)) step = {true, ring.lastPage};
  }
  return step;
}

void startHelpUnit() { initHelpCommands(); }

void INITHELP(const std::string& helpFile) {
  if (!HELPWINDOW.INITCUSTOM(kLeft, kTop, kRight, kBottom, STANDARDCOLORSET, WBORDERED | WCLEAR,
                             helpFile, PICKSNAKING)) {
    FATALERRORSTRING = "Help window failed.  " + LONG2STR(INITSTATUS);
    return;
  }
  HELPWINDOW.WFRAME.ADDHEADER(" Index ", HETC);
  HELPWINDOW.ENABLEEXPLOSIONS(1);
  HELPWINDOW.ADDTOPICHEADER(1, 60, HETC);
  HELPWINDOW.ADDMOREHELPHEADER(" Page Up/Page Down ", HEBR, "Page Up", "Page Down", "/", 2, 10,
                               9);
  decorateFrames();
  for (const KeyChange& change : kKeyChanges) changeKey(change);
  if (MOUSEINSTALLED()) changeKey(kRightButtonChange);
  if (SOUNDON) HELPWINDOW.WOPTIONSON(WSOUNDEFFECTS);
}

void CHECKHELP(uint16_t expectedTopic, const std::string& topicName) {
  if (HELPWINDOW.FINDTOPIC(topicName, DEFAULTTOPICMATCH) != expectedTopic) {
    FATALERRORSTRING = "H";
  }
}

void SHOWHELP(uint16_t firstPage, uint16_t lastPage, uint16_t startTopic, uint16_t entryTopic1,
              uint16_t entryTopic2, uint16_t f9Topic) {
  const PageRing ring{firstPage, lastPage, startTopic, entryTopic1, entryTopic2, f9Topic};
  if (MOUSEINSTALLED()) SHOWMOUSE();
  HELPWINDOW.SETTOPIC(startTopic);
  bool done = false;
  while (!done) {
    HELPWINDOW.PROCESS();
    switch (HELPWINDOW.GETLASTCOMMAND()) {
      case CCERROR:
        done = true;
        break;
      case CCSELECT:
        HELPWINDOW.SETTOPIC(HELPWINDOW.GETTOPICCHOICE());
        break;
      case CCQUIT:
        if (confirmQuit()) return;  // the window is already off the screen
        break;
      case CCMOUSESEL:
        if (dispatchClick(f9Topic)) return;
        break;
      case CCUSER0:
        HELPWINDOW.ERASE();
        DOEXERCISE(HELPWINDOW.CURRENTTOPIC());
        HELPWINDOW.DRAW();
        break;
      case CCUSER1:
        HELPWINDOW.SETTOPIC(f9Topic);
        break;
      case CCUSER2:
      case CCUSER3: {
        PageStep step =
            pageStep(ring, HELPWINDOW.CURRENTTOPIC(), HELPWINDOW.GETLASTCOMMAND() == CCUSER2);
        if (step.go) HELPWINDOW.SETTOPIC(step.topic);
        if (HELPWINDOW.CURRENTTOPIC() == 0) HELPWINDOW.SETTOPIC(0);
        break;
      }
      default:
        // Includes CCNONE, left by a topic that could not be loaded: the
        // error has been shown and the next run returns to the last place.
        break;
    }
  }
  HELPWINDOW.ERASE();
  if (MOUSEINSTALLED()) HIDEMOUSE();
}

void FINISHHELP() { HELPWINDOW.DONE(); }

}  // namespace tavro
