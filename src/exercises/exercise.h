#pragma once
// The hands-on exercises. While one runs, the left 40 columns of the screen
// (the working area) imitate work at a DOS prompt and message windows on the
// right explain each step; numbered windows are stepped through with the
// arrow keys or by clicking the arrow headers.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "exercises/exercise_texts.h"

namespace tavro {

// --- dispatcher and sequences ---------------------------------------------

// Runs the exercise of `topic` (10 to 14 and 90), or says there is none.
// Expects the tutorial window erased and the pointer glyph shown.
void DOEXERCISE(uint16_t topic);

// The window of the running sequence to show next: 1 for the first, n + 1
// for the concluding window of an n-window sequence.
extern uint16_t STEPNUMBER;

// The console text window becomes the working area (columns 1-40, light grey
// on black) with the cursor back behind the last prompt.
void SELECTWORKINGAREA();

// Ends the line, rebuilds PROMPTSTRING from PROMPTTYPE and CURRENTDRIVE,
// writes it and keeps the cursor behind it as the working cursor.
void NEWPROMPT();

// The prompt text of a prompt type; other types keep `current`.
std::string promptFor(uint16_t promptType, char drive, std::string_view current);

// Waits in an open sequence window with its arrows shown: true for an arrow
// (key, or a click on an arrow header), false for anything else. The left
// arrow sets STEPNUMBER back.
bool WAITFORSTEP();

void CONCLUDEEXERCISE();

// Shows windows 1..count of a sequence through `showWindow(k)`, then the
// concluding window, stepping by STEPNUMBER.
void runSequence(uint16_t count, const std::function<void(uint16_t)>& showWindow);

// One window of a sequence: its lines, titled "k of n"; `action` (if any)
// runs while it is open when the user pressed anything but an arrow.
void showSequenceWindow(MessageText lines, uint16_t k, uint16_t n,
                        const std::function<void()>& action = {});

// A lone window titled "1 of 1" that waits for any key or button.
void showSingleWindow(MessageText lines);

void TEXTMOVESNOTE();
void WORKINGAREANOTE();
void ERRORMESSAGENOTE();
void WINDOWSINTRO();

// --- the simulated prompt --------------------------------------------------

// The sound of a key stroke: a pause as between two keys, then a click.
void KEYCLICK();
// Types `s` into the working area as a person would, then Enter.
void AUTOTYPE(std::string_view s);
void AUTOENTER();
void BADCOMMAND();
// The user's turn: returns once a line equal to `answer` (upper case,
// blanks around it ignored) was entered, or typed by the program after the
// third miss.
void PRACTICECOMMAND(std::string_view answer);
void DRIVEEXERCISE();

// --- the control-character table ------------------------------------------

// The whole screen cleared to the bare prompt, the working area selected.
void RESETSCREEN();
void CONTROLCHARTABLE();

// Row k (0 to 15) of the table, and its row for code 127.
std::string controlTableRow(int k);
std::string controlTableDeleteRow();

}  // namespace tavro
