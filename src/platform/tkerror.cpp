// The toolkit's error routine: a small framed notice in the middle of the
// screen, held until the user presses a key or a mouse button.

#include <algorithm>
#include <string>
#include <vector>

#include "platform/tkcrt.h"
#include "platform/tkwindow.h"

namespace tavro {

ERRORPROC DEFAULTERRORPROC = TKERRORPROC;
HELPPROC TKHELPPROC = nullptr;

namespace {

struct Meaning {
  uint16_t code;
  const char* words;
};

constexpr Meaning kMeanings[] = {
    {ECFILENOTFOUND, "File not found"},
    {ECPATHNOTFOUND, "Path not found"},
    {ECTOOMANYFILES, "Too many open files"},
    {ECACCESSDENIED, "File access denied"},
    {ECOUTOFMEMORY, "Out of memory"},
    {ECREADPASTEND, "Read past the end of the file"},
    {ECDISKFULL, "Disk full"},
    {ECFILENOTOPEN, "File not open"},
    {ECQUEUEEMPTY, "Nothing left to take back"},
    {ECWINCOORDINATES, "Window does not fit on the screen"},
    {ECNOPICKITEMS, "No items to pick"},
    {ECHELPINVALID, "Not a valid help file"},
    {ECNOHELPFORTOPIC, "No text for this topic"},
    {ECBADPARAM, "Bad parameter"},
    {ECTABLEFULL, "Key table is full"},
};

const char* lookup(uint16_t code) {
  for (const Meaning& m : kMeanings) {
    if (m.code == code) return m.words;
  }
  return nullptr;
}

// White on red, or reverse video on a monochrome screen.
COLORSET errorColors() {
  COLORSET c{};
  c.TEXTCOLOR = 0x4F;
  c.TEXTMONO = 0x70;
  c.FRAMECOLOR = 0x4E;
  c.FRAMEMONO = 0x70;
  c.HEADERCOLOR = 0x4E;
  c.HEADERMONO = 0x70;
  return c;
}

}  // namespace

std::string ERRORMEANING(uint16_t code) {
  const uint16_t base = static_cast<uint16_t>(code % 10000);
  const char* words = lookup(base);
  // 10000 + n with n a DOS or run-time code is an I/O failure n.
  if (code >= EPNONFATAL && code < EPWARNING && base < 1000 && base != ECOUTOFMEMORY) {
    std::string s = "I/O error " + std::to_string(base);
    if (words != nullptr) s += std::string(": ") + words;
    return s;
  }
  return words != nullptr ? words : "";
}

void TKERRORPROC(uint8_t /*unitCode*/, uint16_t& errorCode, const std::string& message) {
  std::vector<std::string> lines;
  const std::string meaning = ERRORMEANING(errorCode);
  lines.push_back(meaning.empty() ? "Unexpected error" : meaning);
  if (!message.empty() && message != meaning) lines.push_back(message);
  lines.emplace_back();
  lines.emplace_back("Press any key . . .");
  const std::string title = " Error " + std::to_string(errorCode) + " ";

  int width = static_cast<int>(title.size());
  for (const std::string& l : lines) width = std::max(width, static_cast<int>(l.size()));
  width = std::min(width + 2, kScreenCols - 4);
  const int height = static_cast<int>(lines.size()) + 2;
  const int x1 = (kScreenCols - width) / 2 + 1;
  const int y1 = (kScreenRows - height) / 2 + 1;

  uint16_t cursorPos = 0, cursorType = 0;
  GETCURSORSTATE(cursorPos, cursorType);
  STACKWINDOW box;
  if (!box.INITCUSTOM(x1, y1, x1 + width - 1, y1 + height - 1, errorColors(), WBORDERED | WCLEAR)) return;
  box.SETERRORPROC([](uint8_t, uint16_t&, const std::string&) {});  // no notice about the notice
  box.WFRAME.SETFRAMECHARS(SINGLEFRAMECHARS);
  box.WFRAME.ADDHEADER(title, HETC);
  box.DRAW();
  if (!box.ISACTIVE()) {
    box.DONE();
    return;
  }
  for (std::size_t i = 0; i < lines.size(); ++i) box.WFASTTEXT(lines[i], static_cast<int>(i) + 2, 2);
  if (MOUSEINSTALLED()) {
    READKEYORBUTTON();
  } else {
    READKEYWORD();
  }
  box.ERASE();
  box.DONE();
  RESTORECURSORSTATE(cursorPos, cursorType);
}

}  // namespace tavro
