#include "tutorial/helpunit.h"

#include "platform/tkdos.h"
#include "platform/tkstring.h"
#include "shell/globals.h"

namespace tavro {

bool HELPINSTALLED = false;

// Provisional until the help window lands: the window cannot be created, so
// the run goes straight to its final screen with the status a missing help
// file gives.
void startHelpUnit() {}

void INITHELP(const std::string& helpFile) {
  std::string found;
  uint16_t status = EXISTONPATH(helpFile, found) ? 8220 : ECFILENOTFOUND;
  FATALERRORSTRING = "Help window failed.  " + LONG2STR(status);
}

void CHECKHELP(uint16_t, const std::string&) {}

void SHOWHELP(uint16_t, uint16_t, uint16_t, uint16_t, uint16_t, uint16_t) {}

void FINISHHELP() {}

}  // namespace tavro
