#include "platform/terminal/terminal_probe.h"

// Kept apart: <term.h> defines a macro for every capability name.
#include <curses.h>
#include <term.h>

namespace tavro {

TerminfoProbe probeTerminfo(const std::string& term, int fd) {
  int status = 0;
  if (setupterm(term.c_str(), fd, &status) != OK) return TerminfoProbe::Unknown;
  const char* move = tigetstr("cup");
  bool canMove = move != nullptr && move != reinterpret_cast<const char*>(-1) && *move;
  del_curterm(cur_term);
  return canMove ? TerminfoProbe::Usable : TerminfoProbe::NoCursorMotion;
}

}  // namespace tavro
