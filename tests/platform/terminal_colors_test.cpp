// PC attributes on terminals of each colour depth and on monochrome ones,
// the nearest 256-colour entries of the VGA palette, and the pair table.

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <vector>

#include "platform/term_colors.h"

namespace tavro {
namespace {

struct StyleCase {
  uint8_t attr;
  ColorDepth depth;
  bool canBlink;
  TermStyle want;
};

std::ostream& operator<<(std::ostream& os, const StyleCase& c) {
  return os << "attr 0x" << std::hex << int(c.attr) << " depth " << int(c.depth);
}

TermStyle colors(int fg, int bg, bool bold = false, bool blink = false) {
  TermStyle s;
  s.fg = fg;
  s.bg = bg;
  s.bold = bold;
  s.blink = blink;
  return s;
}

TermStyle mono(bool bold, bool reverse, bool underline, bool blink = false) {
  TermStyle s;
  s.bold = bold;
  s.reverse = reverse;
  s.underline = underline;
  s.blink = blink;
  return s;
}

TermStyle hidden() {
  TermStyle s;
  s.hidden = true;
  return s;
}

// ANSI numbers: 0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white.
const StyleCase kStyles[] = {
    {0x07, ColorDepth::Ansi8, false, colors(7, 0)},
    {0x1E, ColorDepth::Ansi8, false, colors(3, 4, true)},   // yellow on blue
    {0x13, ColorDepth::Ansi8, false, colors(6, 4)},         // cyan on blue
    {0x30, ColorDepth::Ansi8, false, colors(0, 6)},         // black on cyan
    {0x4F, ColorDepth::Ansi8, false, colors(7, 1, true)},   // white on red
    {0x5F, ColorDepth::Ansi8, false, colors(7, 5, true)},   // white on magenta
    {0x08, ColorDepth::Ansi8, false, colors(0, 0, true)},   // dark grey on black
    {0x6E, ColorDepth::Ansi8, false, colors(3, 3, true)},   // yellow on brown
    {0x9E, ColorDepth::Ansi8, true, colors(3, 4, true, true)},
    {0x9E, ColorDepth::Ansi8, false, colors(3, 4, true)},   // no blink on this terminal
    {0x1E, ColorDepth::Ansi16, false, colors(11, 4)},
    {0x08, ColorDepth::Ansi16, false, colors(8, 0)},
    {0x09, ColorDepth::Ansi16, false, colors(12, 0)},       // light blue
    {0x0C, ColorDepth::Ansi16, false, colors(9, 0)},        // light red
    {0x06, ColorDepth::Ansi16, false, colors(3, 0)},        // brown
    {0x1E, ColorDepth::Xterm256, false, colors(227, 19)},
    {0x07, ColorDepth::Xterm256, false, colors(248, 16)},
    {0x08, ColorDepth::Xterm256, false, colors(240, 16)},
    {0x6F, ColorDepth::Xterm256, false, colors(231, 130)},  // white on brown
    {0x07, ColorDepth::Mono, false, mono(false, false, false)},
    {0x0F, ColorDepth::Mono, false, mono(true, false, false)},
    {0x70, ColorDepth::Mono, false, mono(false, true, false)},
    {0x01, ColorDepth::Mono, false, mono(false, false, true)},
    {0x09, ColorDepth::Mono, false, mono(true, false, true)},
    {0x87, ColorDepth::Mono, true, mono(false, false, false, true)},
    {0x87, ColorDepth::Mono, false, mono(false, false, false)},
    {0x1E, ColorDepth::Mono, false, mono(true, false, false)},
    {0x30, ColorDepth::Mono, false, mono(false, true, false)},
    {0x00, ColorDepth::Mono, true, hidden()},
    {0x88, ColorDepth::Mono, true, hidden()},
};

class AttrStyle : public ::testing::TestWithParam<StyleCase> {};

TEST_P(AttrStyle, MapsToTheTerminalsRendition) {
  const StyleCase& c = GetParam();
  EXPECT_EQ(styleForAttr(c.attr, c.depth, c.canBlink), c.want);
}

INSTANTIATE_TEST_SUITE_P(Table, AttrStyle, ::testing::ValuesIn(kStyles));

TEST(TerminalColors, MonochromeNeverUsesAColour) {
  for (int attr = 0; attr < 256; ++attr) {
    TermStyle s = styleForAttr(static_cast<uint8_t>(attr), ColorDepth::Mono, true);
    EXPECT_EQ(s.fg, -1) << attr;
    EXPECT_EQ(s.bg, -1) << attr;
  }
}

TEST(TerminalColors, PcColourOrderBecomesAnsiOrder) {
  std::vector<int> ansi;
  for (int pc = 0; pc < 8; ++pc) ansi.push_back(ansiColor(pc));
  EXPECT_EQ(ansi, (std::vector<int>{0, 4, 2, 6, 1, 5, 3, 7}));
}

TEST(TerminalColors, EachVgaColourHasItsOwnNearby256ColourEntry) {
  std::set<int> used;
  for (int pc = 0; pc < 16; ++pc) {
    Rgb want = vgaColor(pc);
    int index = nearestXterm256(want);
    EXPECT_GE(index, 16);
    Rgb got = xterm256Rgb(index);
    // The cube's steps are 40 apart near the VGA levels; nothing is further.
    EXPECT_LE(std::abs(got.r - want.r), 20) << pc;
    EXPECT_LE(std::abs(got.g - want.g), 20) << pc;
    EXPECT_LE(std::abs(got.b - want.b), 20) << pc;
    used.insert(index);
    EXPECT_EQ(xterm256ForPc(pc), index) << pc;
    EXPECT_EQ(xterm256ForPc(pc + 16), index) << "only the low four bits count: " << pc;
  }
  EXPECT_EQ(used.size(), 16u);
}

TEST(TerminalColors, PaletteEntriesOf256ColourTerminals) {
  EXPECT_EQ(xterm256Rgb(16), (Rgb{0, 0, 0}));
  EXPECT_EQ(xterm256Rgb(19), (Rgb{0, 0, 0xAF}));
  EXPECT_EQ(xterm256Rgb(231), (Rgb{0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(xterm256Rgb(232), (Rgb{8, 8, 8}));
  EXPECT_EQ(xterm256Rgb(255), (Rgb{238, 238, 238}));
}

TEST(TerminalColors, DepthFollowsTheTerminalsColourCount) {
  EXPECT_EQ(colorDepthFor(256, false), ColorDepth::Xterm256);
  EXPECT_EQ(colorDepthFor(16777216, false), ColorDepth::Xterm256);
  EXPECT_EQ(colorDepthFor(88, false), ColorDepth::Ansi16);
  EXPECT_EQ(colorDepthFor(16, false), ColorDepth::Ansi16);
  EXPECT_EQ(colorDepthFor(8, false), ColorDepth::Ansi8);
  EXPECT_EQ(colorDepthFor(2, false), ColorDepth::Mono);
  EXPECT_EQ(colorDepthFor(-1, false), ColorDepth::Mono);
  EXPECT_EQ(colorDepthFor(256, true), ColorDepth::Mono);
}

TEST(ColorPairTable, NumbersPairsFromOneAndReusesThem) {
  ColorPairs pairs(64);
  bool created = false;
  EXPECT_EQ(pairs.pairFor(7, 0, created), 1);
  EXPECT_TRUE(created);
  EXPECT_EQ(pairs.pairFor(3, 4, created), 2);
  EXPECT_TRUE(created);
  EXPECT_EQ(pairs.pairFor(7, 0, created), 1);
  EXPECT_FALSE(created);
}

TEST(ColorPairTable, AFullTableLendsAPairWithTheSameBackground) {
  // 8 pairs exist, 0 is the terminal's: 7 can be handed out.
  ColorPairs pairs(8);
  bool created = false;
  for (int fg = 0; fg < 7; ++fg) EXPECT_EQ(pairs.pairFor(fg, fg == 3 ? 4 : 0, created), fg + 1);
  EXPECT_EQ(pairs.pairFor(7, 4, created), 4);
  EXPECT_FALSE(created);
  EXPECT_EQ(pairs.pairFor(7, 6, created), 1);
  EXPECT_FALSE(created);
  EXPECT_EQ(pairs.size(), 7);
}

}  // namespace
}  // namespace tavro
