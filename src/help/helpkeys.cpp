// The help windows' default key map and their shared command processor.

#include <array>

#include "help/helpwindow.h"

namespace tavro {

namespace {

// Packed entries [key byte count] [key bytes] [command], ended by 0; an
// extended key is 0x00 followed by its scan code.
constexpr uint8_t HELPKEYSET[] = {
    2, 0x00, 0x48, CCUP,           1, 0x05, CCUP,              // Up, Ctrl-E
    2, 0x00, 0x50, CCDOWN,         1, 0x18, CCDOWN,            // Down, Ctrl-X
    2, 0x00, 0x49, CCPAGEUP,       1, 0x12, CCPAGEUP,          // PgUp, Ctrl-R
    2, 0x00, 0x51, CCPAGEDN,       1, 0x03, CCPAGEDN,          // PgDn, Ctrl-C
    2, 0x00, 0x4B, CCLEFT,         1, 0x13, CCLEFT,            // Left, Ctrl-S
    2, 0x00, 0x4D, CCRIGHT,        1, 0x04, CCRIGHT,           // Right, Ctrl-D
    2, 0x00, 0x47, CCHOME,         2, 0x11, 0x13, CCHOME,      // Home, Ctrl-Q S
    2, 0x00, 0x4F, CCEND,          2, 0x11, 0x04, CCEND,       // End, Ctrl-Q D
    2, 0x00, 0x77, CCSCREENTOP,    2, 0x11, 0x05, CCSCREENTOP, // Ctrl-Home, Ctrl-Q E
    2, 0x00, 0x75, CCSCREENBOT,    2, 0x11, 0x18, CCSCREENBOT, // Ctrl-End, Ctrl-Q X
    2, 0x00, 0x84, CCTOPOFFILE,    2, 0x11, 0x12, CCTOPOFFILE, // Ctrl-PgUp, Ctrl-Q R
    2, 0x00, 0x76, CCENDOFFILE,    2, 0x11, 0x03, CCENDOFFILE, // Ctrl-PgDn, Ctrl-Q C
    1, 0x17, CCSCROLLUP,                                       // Ctrl-W
    1, 0x1A, CCSCROLLDN,                                       // Ctrl-Z
    2, 0x00, 0x73, CCWORDLEFT,     1, 0x01, CCWORDLEFT,        // Ctrl-Left, Ctrl-A
    2, 0x00, 0x74, CCWORDRIGHT,    1, 0x06, CCWORDRIGHT,       // Ctrl-Right, Ctrl-F
    1, 0x09, CCNEXTXREF,                                       // Tab
    2, 0x00, 0x0F, CCPREVXREF,                                 // Shift-Tab
    1, 0x0D, CCSELECT,                                         // Enter
    2, 0x00, 0x3B, CCINDEX,        2, 0x00, 0xED, CCINDEX,     // F1, both buttons
    2, 0x00, 0x68, CCPREVTOPIC,                                // Alt-F1
    1, 0x1B, CCQUIT,               2, 0x00, 0xEE, CCQUIT,      // Esc, right button
    2, 0x00, 0xEF, CCMOUSESEL,                                 // left button
    2, 0x0B, 0x02, CCBLKBEGIN,     2, 0x00, 0x41, CCBLKBEGIN,  // Ctrl-K B, F7
    2, 0x0B, 0x0B, CCBLKEND,       2, 0x00, 0x42, CCBLKEND,    // Ctrl-K K, F8
    2, 0x0B, 0x08, CCBLKTOGGLE,                                // Ctrl-K H
    2, 0x0B, 0x03, CCBLKCOPY,      2, 0x00, 0x3E, CCBLKCOPY,   // Ctrl-K C, F4
    0,
};
static_assert(sizeof(HELPKEYSET) <= kHelpKeySetBytes);

}  // namespace

COMMANDPROCESSOR HELPCOMMANDS;
const CMDSET HELPEXITCOMMANDS{CCPREVTOPIC};

void initHelpCommands() {
  HELPCOMMANDS.DONE();
  HELPCOMMANDS.CPOPTIONSOFF(CPENABLEMOUSE);
  HELPCOMMANDS.INIT(HELPKEYSET, kHelpKeySetBytes);
}

bool NONESTEDACTION(ABSTRACTHELPWINDOW& /*window*/) { return false; }

}  // namespace tavro
