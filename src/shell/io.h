#pragma once
// The console kept as the user left it, the memory test, and the two small
// interactions the whole program shares.

#include <string>

namespace tavro {

void TESTSYSTEM();
void GETSYSTEMINFO();
void CHANGESYSTEM();
void INITPROGRAM();
void RESTORESYSTEM();

// Asks a yes/no question in a message window placed at (x, y); true only for
// "Y", "y" or the left mouse button.
bool SURE(int x, int y, const std::string& question);
// Waits for one key, or with a mouse one key or button.
void WAITFORACTION();

}  // namespace tavro
