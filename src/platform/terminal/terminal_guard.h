#pragma once
// Puts the terminal back however the program ends. The screen library's own
// clean-up is not safe inside a signal handler, so the bytes that undo our
// changes and the terminal modes found at start are prepared in advance and
// written with plain system calls from the handlers.
//
// SIGINT, SIGTERM and SIGHUP restore and end the program with exit code 0;
// SIGQUIT and the crash signals restore and then take their previous
// course. SIGTSTP restores, stops, and sets the terminal up again when the
// program continues. SIGWINCH only makes the resize descriptor readable.

#include <termios.h>

#include <string>

namespace tavro::terminal_guard {

// Installs the handlers (before the screen library starts, so that it keeps
// its own out of the way) and the resize pipe. False when the pipe cannot be
// made.
bool install();
// Takes the handlers away again and closes the pipe.
void remove();

// From now on a signal restores: `found` are the modes found at start,
// `leave` the bytes that undo the terminal changes; `working` and `enter`
// set the program's terminal up again after a stop.
void arm(int outFd, const termios& found, const std::string& leave, const termios& working,
         const std::string& enter);
void disarm();

// Readable after a resize or a continue after a stop.
int resizeFd();
enum Disturbance : unsigned { kResized = 1, kContinued = 2 };
// Empties the resize pipe; the Disturbance bits of what was in it.
unsigned takeResize();

// Strips terminfo padding ("$<5>", "$<2*/>") from a capability string.
std::string withoutPadding(const char* capability);

}  // namespace tavro::terminal_guard
