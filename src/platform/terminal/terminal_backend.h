#pragma once
// The backend of a real terminal: the screen library for output, raw bytes
// through our own decoder for keys and mouse clicks, real time, the sound
// card for tones. The terminal is put back as it was found on every way
// out: the destructor, exit(), the ending and crash signals.

#include <memory>
#include <string>

#include "platform/backend.h"

namespace tavro {

// Sets the terminal up for the program. Returns nullptr with a one-line
// reason in `error` when the program cannot run here (standard input or
// output not a terminal, TERM unset, "dumb" or unknown to terminfo).
std::unique_ptr<Backend> makeTerminalBackend(std::string& error);

}  // namespace tavro
