#pragma once
// The tutorial window: its set-up from the help file and its command loop.

#include <cstdint>
#include <string>

#include "help/helpwindow.h"

namespace tavro {

extern SCROLLINGHELPWINDOW HELPWINDOW;
extern bool HELPINSTALLED;

// Builds the help windows' shared key map; runs once before the tutorial.
void startHelpUnit();

void INITHELP(const std::string& helpFile);
void CHECKHELP(uint16_t expectedTopic, const std::string& topicName);
void SHOWHELP(uint16_t firstPage, uint16_t lastPage, uint16_t startTopic, uint16_t entryTopic1,
              uint16_t entryTopic2, uint16_t f9Topic);
void FINISHHELP();

// Where F7 (back = true) or F8 leads from topic t: `go` is false when the key
// does nothing there. Only the low 8 bits of the numbers are compared.
struct PageRing {
  uint16_t firstPage, lastPage, startTopic, entryTopic1, entryTopic2, f9Topic;
};
struct PageStep {
  bool go = false;
  uint16_t topic = 0;
};
PageStep pageStep(const PageRing& ring, uint16_t t, bool back);

}  // namespace tavro
