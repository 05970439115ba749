#pragma once
// State shared across the program: the console as found and as the exercises
// leave it, the simulated prompt, the run's failure text, and the colours.

#include <cstdint>
#include <string>

#include "platform/keys.h"
#include "platform/tkcolor.h"

namespace tavro {

// Console as found at start; only RESTORESYSTEM reads these.
extern uint16_t ORIGINALMODE;
extern bool MODECHANGED;
extern bool FONTCHANGED;
extern uint8_t ORIGINALATTRIBUTES;
extern uint16_t ORIGINALCURSORPOSITION;
extern uint16_t ORIGINALCURSORTYPE;
extern char ORIGINALDRIVE;

// The simulated DOS prompt of the exercises.
extern char CURRENTDRIVE;
extern uint16_t WORKINGCURSORPOSITION;
extern uint16_t WORKINGCURSORTYPE;
extern uint16_t PROMPTTYPE;  // 1: "C>", 2: "C:\>", 3: "What is your request?"
extern std::string PROMPTSTRING;

extern bool SOUNDON;

// Empty while all is well. "H" means the help file failed its consistency
// test; any other text is shown as it is on the final screen.
extern std::string FATALERRORSTRING;

extern const COLORSET STANDARDCOLORSET;

// Puts every global back to its value at program start (for tests that run
// the program more than once in one process).
void resetGlobals();

}  // namespace tavro
