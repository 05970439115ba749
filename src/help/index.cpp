// The topic index: the pick list of topic names, and the searches by name.

#include <string>

#include "help/helpwindow.h"

namespace tavro {

void ABSTRACTHELPWINDOW::ITEMSTRING(uint16_t item, uint8_t mode, uint8_t& /*itemType*/,
                                    std::string& s) {
  if (mode == PKGETTYPE) return;  // every item is an ordinary one
  s = file_.loadedTopicName(file_.pickTopic(item));
  // The type-ahead search compares against the bare name.
  if (mode == PKDISPLAY && HWPICKPAD > 0) {
    const std::string pad(HWPICKPAD, static_cast<char>(WBACKCHAR));
    s = pad + s + pad;
  }
}

void ABSTRACTHELPWINDOW::HWPICKHELPTOPIC() {
  uint16_t status = HWLOADTOPICNAMES();
  if (status != 0) {
    GOTERROR(static_cast<uint16_t>(EPNONFATAL + status), EMNULLERROR);
    return;
  }
  HWSETHELPMODE(false);
  // The list draws its items over whatever the interior showed.
  PICKLIST::PROCESSSELF();
  if (CWCMD != CCQUIT && CWCMD != CCERROR) HWPCKTOPIC = file_.pickTopic(GETLASTCHOICE());
  if (!(HWFLAGS & HWSTATICNAMEBUFFER)) HWFREETOPICNAMES();
}

uint16_t ABSTRACTHELPWINDOW::FINDNEXTTOPIC(uint16_t start, bool wrap, const void* key,
                                           HWMATCHFUNC match) {
  uint16_t status = 0;
  uint16_t topic = file_.findNextTopic(start, wrap, key, match, this, status);
  if (status != 0) {
    GOTERROR(static_cast<uint16_t>(EPNONFATAL + status), EMNULLERROR);
    return 0;
  }
  return topic;
}

uint16_t ABSTRACTHELPWINDOW::FINDTOPIC(const std::string& name, HWMATCHFUNC match) {
  const std::string key = name.substr(0, 255);
  return FINDNEXTTOPIC(0, false, &key, match);
}

}  // namespace tavro
