#include "platform/term_colors.h"

#include <array>
#include <limits>

namespace tavro {

namespace {

constexpr std::array<Rgb, 16> kVga = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

// PC order is blue-green-red in bits 0-2; ANSI order is red-green-blue.
constexpr std::array<int, 8> kPcToAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr std::array<int, 6> kCubeLevels = {0x00, 0x5F, 0x87, 0xAF, 0xD7, 0xFF};

int distance(Rgb a, Rgb b) {
  int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

TermStyle monoStyle(uint8_t attr, bool canBlink) {
  int fg = attr & 0x07;
  int bg = (attr >> 4) & 0x07;
  TermStyle s;
  s.blink = canBlink && (attr & 0x80);
  if (fg == 0 && bg == 0) {
    s.hidden = true;  // black on black shows nothing, bright or not
    s.blink = false;
    return s;
  }
  s.bold = attr & 0x08;
  if (fg == 0) {
    s.reverse = true;  // dark on a light background
  } else if (fg == 1 && bg == 0) {
    s.underline = true;
  }
  return s;
}

}  // namespace

ColorDepth colorDepthFor(int colors, bool noColor) {
  if (noColor || colors < 8) return ColorDepth::Mono;
  if (colors >= 256) return ColorDepth::Xterm256;
  if (colors >= 16) return ColorDepth::Ansi16;
  return ColorDepth::Ansi8;
}

std::ostream& operator<<(std::ostream& os, const TermStyle& s) {
  os << "{fg " << s.fg << " bg " << s.bg;
  if (s.bold) os << " bold";
  if (s.blink) os << " blink";
  if (s.reverse) os << " reverse";
  if (s.underline) os << " underline";
  if (s.hidden) os << " hidden";
  return os << "}";
}

TermStyle styleForAttr(uint8_t attr, ColorDepth depth, bool canBlink) {
  if (depth == ColorDepth::Mono) return monoStyle(attr, canBlink);
  int fg = attr & 0x0F;
  int bg = (attr >> 4) & 0x07;
  TermStyle s;
  s.blink = canBlink && (attr & 0x80);
  switch (depth) {
    case ColorDepth::Ansi8:
      s.fg = ansiColor(fg & 7);
      s.bold = fg & 8;
      s.bg = ansiColor(bg);
      break;
    case ColorDepth::Ansi16:
      s.fg = ansiColor(fg & 7) + (fg & 8);
      s.bg = ansiColor(bg);
      break;
    default:
      s.fg = xterm256ForPc(fg);
      s.bg = xterm256ForPc(bg);
      break;
  }
  return s;
}

Rgb vgaColor(int pc) { return kVga[static_cast<std::size_t>(pc & 15)]; }

int ansiColor(int pc) { return kPcToAnsi[static_cast<std::size_t>(pc & 7)]; }

Rgb xterm256Rgb(int index) {
  if (index >= 232) {
    int level = 8 + 10 * (index - 232);
    return {level, level, level};
  }
  int cube = index - 16;
  return {kCubeLevels[static_cast<std::size_t>(cube / 36)],
          kCubeLevels[static_cast<std::size_t>(cube / 6 % 6)],
          kCubeLevels[static_cast<std::size_t>(cube % 6)]};
}

int nearestXterm256(Rgb c) {
  int best = 16;
  int bestDistance = std::numeric_limits<int>::max();
  for (int i = 16; i < 256; ++i) {
    int d = distance(c, xterm256Rgb(i));
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

int xterm256ForPc(int pc) {
  // The search over 240 entries runs once per PC colour, on first use.
  static const std::array<int, 16> table = [] {
    std::array<int, 16> t{};
    for (std::size_t i = 0; i < t.size(); ++i) t[i] = nearestXterm256(kVga[i]);
    return t;
  }();
  return table[static_cast<std::size_t>(pc & 15)];
}

int ColorPairs::pairFor(int fg, int bg, bool& created) {
  created = false;
  for (std::size_t i = 0; i < pairs_.size(); ++i) {
    if (pairs_[i] == std::pair{fg, bg}) return static_cast<int>(i) + 1;
  }
  if (size() + 1 < capacity_) {
    pairs_.emplace_back(fg, bg);
    created = true;
    return size();
  }
  for (std::size_t i = 0; i < pairs_.size(); ++i) {
    if (pairs_[i].second == bg) return static_cast<int>(i) + 1;
  }
  return pairs_.empty() ? 0 : 1;
}

}  // namespace tavro
