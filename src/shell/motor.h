#pragma once
// The run sequence: check, set up, run the tutorial, wind down, final screen.

namespace tavro {

// Brings up what the run sequence relies on before it starts: the console
// state from the backend, and the help windows' shared key map.
void startProgram();

void RUNMOTOR();

// The lines of the final screens (for tests).
extern const char* const kClosingNotice[];
extern const char* const kIntegrityNotice[9];

}  // namespace tavro
