#include "info.h"

#include <cstdio>
#include <ostream>
#include <string>

#include "help/decompress.h"
#include "platform/cp437.h"

namespace tavro::helpc {

namespace {

std::string shown(const std::string& name) {
  std::string out;
  for (char c : name) {
    appendUtf8(out, cp437ToUnicode(static_cast<uint8_t>(c)));
  }
  return out;
}

std::string percent(std::size_t part, std::size_t whole) {
  if (whole == 0) return "-";
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.1f%%", 100.0 * static_cast<double>(part) / static_cast<double>(whole));
  return buf;
}

}  // namespace

void printInfo(const HelpImage& image, std::ostream& os) {
  const HELPHEADER& h = image.header;
  char buf[160];
  os << "file size     " << image.fileSize << " bytes\n";
  os << "ID            " << std::string(h.ID.begin(), h.ID.end()) << "\n";
  os << "HIGHESTTOPIC  " << h.HIGHESTTOPIC << "\n";
  os << "BIGGESTTOPIC  " << h.BIGGESTTOPIC << "\n";
  os << "PICKTOPICS    " << h.PICKTOPICS << "\n";
  os << "SIZEOFNAMES   " << h.SIZEOFNAMES << "\n";
  os << "LONGESTNAME   " << static_cast<int>(h.LONGESTNAME) << "\n";
  os << "LONGESTPICK   " << static_cast<int>(h.LONGESTPICK) << "\n";
  os << "WINDOWWIDTH   " << static_cast<int>(h.WINDOWWIDTH) << "\n";
  os << "SCROLLING     " << static_cast<int>(h.SCROLLING) << "\n";
  os << "MAXLINELEN    " << h.MAXLINELEN << "\n";
  os << "XLATETABLE   ";
  for (uint8_t b : h.XLATETABLE) {
    std::snprintf(buf, sizeof buf, " %02X", b);
    os << buf;
  }
  os << "\n\n";

  os << " topic  packed    text  ratio  flags  name\n";
  std::size_t packed = 0, text = 0, withText = 0;
  for (const ImageTopic& t : image.topics) {
    if (!t.hasName && t.entry.START == NOHELPAVAILABLE) continue;
    const bool hasText = t.entry.START != NOHELPAVAILABLE;
    std::string flags;
    flags += t.hasName && !t.searchable ? 'S' : '-';
    bool listed = false;
    for (uint16_t n : image.index) listed = listed || n == t.number;
    flags += listed ? 'I' : '-';
    if (hasText) {
      std::snprintf(buf, sizeof buf, "%6u  %6u  %6zu  %5s  %-5s  ", t.number, t.entry.COMPLEN,
                    t.decoded.size(), percent(t.entry.COMPLEN, t.decoded.size()).c_str(), flags.c_str());
      packed += t.entry.COMPLEN;
      text += t.decoded.size();
      ++withText;
    } else {
      std::snprintf(buf, sizeof buf, "%6u  %6s  %6s  %5s  %-5s  ", t.number, "-", "-", "", flags.c_str());
    }
    os << buf << shown(t.name) << "\n";
  }
  os << "\nflags: S name not searchable, I listed in the index\n";
  os << withText << " topics with text: " << packed << " bytes packed from " << text
     << " bytes of text (" << percent(packed, text) << ")\n";
}

}  // namespace tavro::helpc
