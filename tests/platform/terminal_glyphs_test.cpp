// Code page 437 on the terminal: glyphs as UTF-8 that never carry a
// control code, the line-drawing stand-ins, the text left on exit.

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/term_glyphs.h"

namespace tavro {
namespace {

TEST(TerminalGlyphs, NoByteReachesTheTerminalAsAControlCode) {
  for (int b = 0; b < 256; ++b) {
    char32_t u = cp437ToUnicode(static_cast<uint8_t>(b));
    EXPECT_GE(u, U' ') << b;
    EXPECT_NE(u, U'\x7f') << b;
    EXPECT_FALSE(u >= 0x80 && u < 0xA0) << b;  // C1 controls
    char a = cp437ToAscii(static_cast<uint8_t>(b));
    EXPECT_GE(a, ' ') << b;
    EXPECT_LT(a, '\x7f') << b;
    for (char c : cp437ToUtf8(static_cast<uint8_t>(b))) {
      EXPECT_FALSE(static_cast<uint8_t>(c) < 0x20 || c == '\x7f') << b;
    }
  }
}

TEST(TerminalGlyphs, Utf8OfSampleGlyphs) {
  EXPECT_EQ(cp437ToUtf8(0x00), " ");
  EXPECT_EQ(cp437ToUtf8('A'), "A");
  EXPECT_EQ(cp437ToUtf8(0x01), "\u263A");
  EXPECT_EQ(cp437ToUtf8(0x7F), "\u2302");
  EXPECT_EQ(cp437ToUtf8(0xC9), "\u2554");
  EXPECT_EQ(cp437ToUtf8(0xB0), "\u2591");
  EXPECT_EQ(cp437ToUtf8(0x82), "\u00E9");
  EXPECT_EQ(cp437Text("\xc9\xcd\xbb", true), "\u2554\u2550\u2557");
  EXPECT_EQ(cp437Text("\xc9\xcd\xbb", false), std::string({cp437ToAscii(0xC9), cp437ToAscii(0xCD), cp437ToAscii(0xBB)}));
}

TEST(TerminalGlyphs, Utf8EncoderAtEveryLengthBoundary) {
  struct Row {
    char32_t u;
    std::string bytes;
  };
  const std::vector<Row> rows = {
      {U'\x7F', "\x7F"},         {0x80, "\xC2\x80"},
      {0x7FF, "\xDF\xBF"},       {0x800, "\xE0\xA0\x80"},
      {0xFFFF, "\xEF\xBF\xBF"}, {0x10000, "\xF0\x90\x80\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
  };
  for (const Row& r : rows) {
    std::string out = "x";
    appendUtf8(out, r.u);
    EXPECT_EQ(out, "x" + r.bytes) << std::hex << static_cast<uint32_t>(r.u);
  }
}

TEST(TerminalGlyphs, EveryGlyphTakesOneCellInAUtf8Locale) {
  const char* saved = std::setlocale(LC_CTYPE, nullptr);
  std::string before = saved ? saved : "C";
  if (!std::setlocale(LC_CTYPE, "C.UTF-8") && !std::setlocale(LC_CTYPE, "en_US.UTF-8")) {
    GTEST_SKIP() << "no UTF-8 locale here";
  }
  for (int b = 0; b < 256; ++b) {
    EXPECT_EQ(::wcwidth(static_cast<wchar_t>(cp437ToUnicode(static_cast<uint8_t>(b)))), 1) << b;
  }
  std::setlocale(LC_CTYPE, before.c_str());
}

TEST(TerminalGlyphs, BoxDrawingAndShadesHaveLineDrawingStandIns) {
  for (int b = 0xB0; b <= 0xDB; ++b) {
    EXPECT_NE(cp437LineGlyph(static_cast<uint8_t>(b)), LineGlyph::None) << std::hex << b;
  }
  struct Row {
    uint8_t byte;
    LineGlyph glyph;
  };
  const Row rows[] = {
      {0xDA, LineGlyph::UpperLeft},  {0xC9, LineGlyph::UpperLeft},  {0xBF, LineGlyph::UpperRight},
      {0xBB, LineGlyph::UpperRight}, {0xC0, LineGlyph::LowerLeft},  {0xBC, LineGlyph::LowerRight},
      {0xC4, LineGlyph::Horizontal}, {0xCD, LineGlyph::Horizontal}, {0xB3, LineGlyph::Vertical},
      {0xBA, LineGlyph::Vertical},   {0xC3, LineGlyph::TeeRight},   {0xB9, LineGlyph::TeeLeft},
      {0xD1, LineGlyph::TeeDown},    {0xCA, LineGlyph::TeeUp},      {0xCE, LineGlyph::Cross},
      {0xB1, LineGlyph::Shade},      {0xDB, LineGlyph::Block},      {0x18, LineGlyph::ArrowUp},
      {0x1F, LineGlyph::ArrowDown},  {0x11, LineGlyph::ArrowLeft},  {0x10, LineGlyph::ArrowRight},
      {0xF8, LineGlyph::Degree},     {'A', LineGlyph::None},        {0x01, LineGlyph::None},
  };
  for (const Row& r : rows) EXPECT_EQ(cp437LineGlyph(r.byte), r.glyph) << std::hex << int(r.byte);
}

TEST(TerminalGlyphs, TheLastScreenAsTextKeepsRowsBetweenTheFirstAndLastThatShowSomething) {
  VirtualScreen s;
  s.put(1, 10, Cell{'H', 0x07});
  s.put(2, 10, Cell{'i', 0x07});
  s.put(5, 10, Cell{0x00, 0x07});  // shows blank
  s.put(1, 12, Cell{0xC9, 0x07});
  s.put(2, 12, Cell{0xFF, 0x07});
  s.put(3, 12, Cell{0xBB, 0x07});
  EXPECT_EQ(screenTextLines(s, true), (std::vector<std::string>{"Hi", "", "\u2554 \u2557"}));
  EXPECT_EQ(screenTextLines(s, false),
            (std::vector<std::string>{"Hi", "", std::string{cp437ToAscii(0xC9), ' ', cp437ToAscii(0xBB)}}));
  EXPECT_TRUE(screenTextLines(VirtualScreen{}, true).empty());
}

TEST(TerminalGlyphs, TheEnlargeRequestNamesBothSizes) {
  std::string text = enlargeRequest(60, 20);
  EXPECT_NE(text.find("80x25"), std::string::npos);
  EXPECT_NE(text.find("60x20"), std::string::npos);
  EXPECT_EQ(text.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace tavro
