#pragma once
// The tutorial window: its set-up from the help file and its command loop.

#include <cstdint>
#include <string>

namespace tavro {

extern bool HELPINSTALLED;

// Builds the help windows' shared key map; runs once before the tutorial.
void startHelpUnit();

void INITHELP(const std::string& helpFile);
void CHECKHELP(uint16_t expectedTopic, const std::string& topicName);
void SHOWHELP(uint16_t firstPage, uint16_t lastPage, uint16_t startTopic, uint16_t entryTopic1,
              uint16_t entryTopic2, uint16_t f9Topic);
void FINISHHELP();

}  // namespace tavro
