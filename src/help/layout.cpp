#include <ostream>

#include "help/helpmarks.h"
#include "help/shline.h"

namespace tavro {

bool SHLINEREC::samePlace(const SHLINEREC& other) const {
  if (TEXTOFS != other.TEXTOFS || FLEXSP != other.FLEXSP) return false;
  for (int i = 1; i <= FLEXSP; ++i) {
    if (FLEXSTK[i] != other.FLEXSTK[i]) return false;
  }
  return true;
}

std::ostream& operator<<(std::ostream& os, const SHLINEREC& line) {
  os << "{ofs " << line.TEXTOFS << ", open [";
  for (int i = 1; i <= line.FLEXSP && i <= FLEXSTACKSIZE; ++i) {
    os << (i > 1 ? " " : "") << int{line.FLEXSTK[i]};
  }
  return os << "]}";
}

bool isToggle(uint8_t b) {
  return b == ATTR1TOGGLE || b == ATTR2TOGGLE || b == ATTR3TOGGLE || b == XREFTOGGLE;
}

bool isLineBreak(uint8_t b) { return b == LINEBRKMARK || b == PAGEBRKMARK; }

ToggleEffect FLEXTOGGLE(SHLINEREC& line, uint8_t marker) {
  if (line.FLEXSP > 0 && line.FLEXSTK[line.FLEXSP] == marker) {
    --line.FLEXSP;
    return ToggleEffect::Closed;
  }
  if (line.FLEXSP < FLEXSTACKSIZE) {
    ++line.FLEXSP;
    line.FLEXSTK[line.FLEXSP] = marker;
    return ToggleEffect::Opened;
  }
  return ToggleEffect::Ignored;
}

void shInitFirst(SHLINEREC& line) {
  line.TEXTOFS = 0;
  line.FLEXSP = 0;
  line.FLEXSTK[0] = 0;
}

namespace {

// Bytes 0..5, 12 and 13 are markup; every other byte is a character.
constexpr bool isMarkup(uint8_t b) { return b <= XREFTOGGLE || b == PAGEBRKMARK || b == LINEBRKMARK; }

}  // namespace

void shNextLine(const TopicText& text, const SHLINEREC& line, SHLINEREC& next) {
  next = line;
  uint32_t ofs = next.TEXTOFS;
  while (true) {
    // Most bytes are characters: pass runs of them without further tests.
    while (ofs < text.size && !isMarkup(text.data[ofs])) ++ofs;
    uint8_t b = text.at(ofs);
    if (isToggle(b)) {
      FLEXTOGGLE(next, b);
    } else if (b == INDEXMARKER) {
      ofs += 2;
    } else if (isLineBreak(b)) {
      ++ofs;
      break;
    } else if (b == SECTENDMARK) {
      ofs = kNoLine;
      break;
    }
    ++ofs;
  }
  next.TEXTOFS = static_cast<uint16_t>(ofs);
}

void shPrevLine(const TopicText& text, const SHLINEREC& line, SHLINEREC& prev) {
  if (line.TEXTOFS == 0 || line.TEXTOFS == kNoLine) {
    prev.TEXTOFS = kNoLine;
    return;
  }
  prev = line;
  // Now on the break that ends the line before.
  uint16_t ofs = static_cast<uint16_t>(prev.TEXTOFS - 1);
  while (ofs > 0) {
    --ofs;
    uint8_t b = text.at(ofs);
    if (b == ATTR1TOGGLE || b == ATTR2TOGGLE || b == ATTR3TOGGLE) {
      FLEXTOGGLE(prev, b);
    } else if (b == XREFTOGGLE) {
      FLEXTOGGLE(prev, b);
      // An opening toggle has the topic number right in front of it; those
      // two bytes are data, whatever their values.
      if (prev.innermost() != XREFTOGGLE) ofs = ofs >= 2 ? static_cast<uint16_t>(ofs - 2) : 0;
    } else if (isLineBreak(b)) {
      ++ofs;
      break;
    }
  }
  prev.TEXTOFS = ofs;
}

uint16_t shLineLen(const TopicText& text, const SHLINEREC& line) {
  SHLINEREC scan = line;
  uint32_t ofs = scan.TEXTOFS;
  uint16_t count = 0;
  while (true) {
    uint8_t b = text.at(ofs);
    if (b == INDEXMARKER) {
      ofs += 3;
      continue;
    }
    if (isLineBreak(b) || b == SECTENDMARK) break;
    if (!isToggle(b)) ++count;
    ++ofs;
  }
  // Only blanks standing directly before the end mark are trailing.
  while (count > 0 && ofs > 0 && text.at(ofs - 1) == ' ') {
    --count;
    --ofs;
  }
  return count;
}

void shLayoutLine(const TopicText& text, SHLINEREC& line, int firstCol, int width,
                  const HighlightAttrs& attrs, uint8_t backChar, LineCells& out) {
  out.chars.assign(static_cast<std::size_t>(width > 0 ? width : 0), static_cast<char>(backChar));
  out.attrs.assign(out.chars.size(), static_cast<char>(attrs[0]));
  auto attrOf = [&](uint8_t marker) { return attrs[marker < attrs.size() ? marker : 0]; };
  uint8_t attr = attrOf(line.innermost());
  int x = 0;
  int col = 1;
  uint32_t ofs = line.TEXTOFS;
  while (true) {
    uint8_t b = text.at(ofs);
    if (isToggle(b)) {
      ToggleEffect effect = FLEXTOGGLE(line, b);
      if (effect == ToggleEffect::Closed) attr = attrOf(line.innermost());
      if (effect == ToggleEffect::Opened) attr = attrOf(b);
    } else if (b == INDEXMARKER) {
      ofs += 2;
    } else if (isLineBreak(b)) {
      ++ofs;
      break;
    } else if (b == SECTENDMARK) {
      ofs = kNoLine;
      break;
    } else {
      if (col >= firstCol && x < width) {
        out.chars[x] = static_cast<char>(b);
        out.attrs[x] = static_cast<char>(attr);
        ++x;
      }
      ++col;
    }
    ++ofs;
  }
  line.TEXTOFS = static_cast<uint16_t>(ofs);
}

}  // namespace tavro
