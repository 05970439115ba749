#include "platform/term_glyphs.h"

#include "platform/cp437.h"

namespace tavro {

namespace {

bool showsBlank(uint8_t b) { return b == ' ' || b == 0x00 || b == 0xFF; }

}  // namespace

std::ostream& operator<<(std::ostream& os, LineGlyph g) {
  return os << "LineGlyph(" << static_cast<int>(g) << ")";
}

LineGlyph cp437LineGlyph(uint8_t b) {
  using G = LineGlyph;
  switch (b) {
    case 0xC4: case 0xCD: return G::Horizontal;
    case 0xB3: case 0xBA: return G::Vertical;
    case 0xDA: case 0xC9: case 0xD5: case 0xD6: return G::UpperLeft;
    case 0xBF: case 0xBB: case 0xB7: case 0xB8: return G::UpperRight;
    case 0xC0: case 0xC8: case 0xD3: case 0xD4: return G::LowerLeft;
    case 0xD9: case 0xBC: case 0xBD: case 0xBE: return G::LowerRight;
    case 0xC3: case 0xCC: case 0xC6: case 0xC7: return G::TeeRight;
    case 0xB4: case 0xB9: case 0xB5: case 0xB6: return G::TeeLeft;
    case 0xC2: case 0xCB: case 0xD1: case 0xD2: return G::TeeDown;
    case 0xC1: case 0xCA: case 0xCF: case 0xD0: return G::TeeUp;
    case 0xC5: case 0xCE: case 0xD7: case 0xD8: return G::Cross;
    case 0xB0: case 0xB1: case 0xB2: return G::Shade;
    case 0xDB: case 0xFE: return G::Block;
    case 0xF8: return G::Degree;
    case 0xF1: return G::PlusMinus;
    case 0x07: case 0xF9: case 0xFA: return G::Bullet;
    case 0xF3: return G::LessEqual;
    case 0xF2: return G::GreaterEqual;
    case 0xE3: return G::Pi;
    case 0x9C: return G::Sterling;
    case 0x04: return G::Diamond;
    case 0x18: case 0x1E: return G::ArrowUp;
    case 0x19: case 0x1F: return G::ArrowDown;
    case 0x1B: case 0x11: return G::ArrowLeft;
    case 0x1A: case 0x10: return G::ArrowRight;
    default: return G::None;
  }
}

std::string cp437Text(const std::string& bytes, bool utf8) {
  std::string out;
  for (char c : bytes) {
    auto b = static_cast<uint8_t>(c);
    if (utf8) {
      appendUtf8(out, cp437ToUnicode(b));
    } else {
      out.push_back(cp437ToAscii(b));
    }
  }
  return out;
}

std::vector<std::string> screenTextLines(const VirtualScreen& screen, bool utf8) {
  std::vector<std::string> lines;
  std::size_t lastShown = 0;  // lines up to here end with a row that shows something
  for (int row = 1; row <= kScreenRows; ++row) {
    int last = kScreenCols;
    while (last >= 1 && showsBlank(screen.at(last, row).ch)) --last;
    if (last == 0 && lines.empty()) continue;
    std::string bytes = screen.rowText(row, 1, last);
    for (char& c : bytes) {
      if (showsBlank(static_cast<uint8_t>(c))) c = ' ';
    }
    lines.push_back(cp437Text(bytes, utf8));
    if (last > 0) lastShown = lines.size();
  }
  lines.resize(lastShown);
  return lines;
}

std::string enlargeRequest(int cols, int rows) {
  return "Please make the terminal at least " + std::to_string(kScreenCols) + "x" +
         std::to_string(kScreenRows) + " (it is " + std::to_string(cols) + "x" +
         std::to_string(rows) + "), or press Ctrl-C to leave.";
}

}  // namespace tavro
