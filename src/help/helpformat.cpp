#include "help/helpformat.h"

#include <algorithm>

namespace tavro {

HELPHEADER decodeHeader(const uint8_t* bytes) {
  HELPHEADER h;
  std::copy(bytes, bytes + 4, h.ID.begin());
  h.HIGHESTTOPIC = getLE16(bytes + 4);
  h.BIGGESTTOPIC = getLE16(bytes + 6);
  h.PICKTOPICS = getLE16(bytes + 8);
  h.SIZEOFNAMES = getLE16(bytes + 10);
  h.LONGESTNAME = bytes[12];
  h.LONGESTPICK = bytes[13];
  h.WINDOWWIDTH = bytes[14];
  h.SCROLLING = bytes[15];
  h.MAXLINELEN = static_cast<int16_t>(getLE16(bytes + 16));
  std::copy(bytes + 18, bytes + 34, h.XLATETABLE.begin());
  return h;
}

void encodeHeader(const HELPHEADER& h, uint8_t* bytes) {
  std::copy(h.ID.begin(), h.ID.end(), bytes);
  putLE16(bytes + 4, h.HIGHESTTOPIC);
  putLE16(bytes + 6, h.BIGGESTTOPIC);
  putLE16(bytes + 8, h.PICKTOPICS);
  putLE16(bytes + 10, h.SIZEOFNAMES);
  bytes[12] = h.LONGESTNAME;
  bytes[13] = h.LONGESTPICK;
  bytes[14] = h.WINDOWWIDTH;
  bytes[15] = h.SCROLLING;
  putLE16(bytes + 16, static_cast<uint16_t>(h.MAXLINELEN));
  std::copy(h.XLATETABLE.begin(), h.XLATETABLE.end(), bytes + 18);
}

HELPINDEXREC decodeIndexRec(const uint8_t* bytes) {
  return HELPINDEXREC{static_cast<int32_t>(getLE32(bytes)), getLE16(bytes + 4)};
}

void encodeIndexRec(const HELPINDEXREC& r, uint8_t* bytes) {
  putLE32(bytes, static_cast<uint32_t>(r.START));
  putLE16(bytes + 4, r.COMPLEN);
}

void helpSectionPlace(const HELPHEADER& h, HELPFILESECTION section, uint32_t& ofs,
                      uint16_t& size) {
  ofs = 0;
  size = static_cast<uint16_t>(kHelpHeaderSize);
  for (int s = HWNAMEINDEX; s <= section; ++s) {
    ofs += size;
    switch (s) {
      case HWNAMEINDEX: size = static_cast<uint16_t>(2u * h.HIGHESTTOPIC); break;
      case HWNAMES: size = h.SIZEOFNAMES; break;
      case HWTOPICINDEX: size = static_cast<uint16_t>(2u * h.PICKTOPICS); break;
      default: size = static_cast<uint16_t>(6u * h.HIGHESTTOPIC); break;
    }
  }
}

}  // namespace tavro
