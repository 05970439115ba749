#pragma once
// What terminfo knows of a terminal type, asked before the screen library
// is started on it: starting it on an unknown type fails in a way that
// leaves memory behind, and a type without cursor addressing cannot show
// the screen at all.

#include <string>

namespace tavro {

enum class TerminfoProbe { Usable, Unknown, NoCursorMotion };

TerminfoProbe probeTerminfo(const std::string& term, int fd);

}  // namespace tavro
