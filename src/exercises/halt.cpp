#include "exercises/halt.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/tkcrt.h"
#include "platform/tkstring.h"

namespace tavro {

namespace {

[[noreturn]] void exitProgram() {
  std::fflush(nullptr);
  std::exit(0);
}

HaltHandler haltHandler = exitProgram;

}  // namespace

void haltWithStatus(std::string_view text, uint16_t status) {
  WRITE(text);
  WRITELN(LONG2STR(status));
  // A zero delay presents the screen, so the line is seen before the end.
  DELAY(0);
  haltHandler();
}

HaltHandler setHaltHandler(HaltHandler handler) {
  HaltHandler previous = haltHandler;
  haltHandler = handler ? handler : exitProgram;
  return previous;
}

}  // namespace tavro
