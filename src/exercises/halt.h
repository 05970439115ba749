#pragma once
// The orderly stop of a window that cannot be built: the reason and its
// status go to the console at the cursor, and the program ends with exit
// code 0 on the spot, without restoring the console.

#include <cstdint>
#include <string_view>

namespace tavro {

// Writes `text` followed by `status` in decimal and a new line at the
// console cursor, shows the screen, then calls the halt handler. With the
// default handler this does not return.
void haltWithStatus(std::string_view text, uint16_t status);

// What haltWithStatus does after writing its line. The default ends the
// process with exit code 0. Tests install one that records the call and
// returns; callers then return without the window they could not build.
using HaltHandler = void (*)();
HaltHandler setHaltHandler(HaltHandler handler);  // returns the previous one

}  // namespace tavro
