// The line machinery over plain byte buffers: line starts forwards and
// backwards, highlight state, line lengths and the cells a line draws as.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "help/helpmarks.h"
#include "help/shline.h"

namespace tavro {
namespace {

using Bytes = std::vector<uint8_t>;

// The text followed by the zero guard a loaded topic always has.
struct Text {
  explicit Text(Bytes b) : bytes(std::move(b)) {
    bytes.insert(bytes.end(), {0, 0, 0});
    view = TopicText{bytes.data(), static_cast<uint16_t>(bytes.size())};
  }
  Bytes bytes;
  TopicText view;
};

Bytes str(const std::string& s) { return Bytes(s.begin(), s.end()); }
Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

constexpr HighlightAttrs kAttrs = {0x1E, 0x1B, 0x1C, 0x13, 0x00, 0x1F};

SHLINEREC first() {
  SHLINEREC l;
  shInitFirst(l);
  return l;
}

LineCells layout(const Text& t, SHLINEREC& line, int firstCol, int width) {
  LineCells cells;
  shLayoutLine(t.view, line, firstCol, width, kAttrs, ' ', cells);
  return cells;
}

// Attributes as a string of letters for readable expectations.
std::string attrLetters(const LineCells& c) {
  std::string out;
  for (char a : c.attrs) {
    switch (static_cast<uint8_t>(a)) {
      case 0x1E: out += '.'; break;
      case 0x1B: out += 'A'; break;
      case 0x1C: out += 'B'; break;
      case 0x13: out += 'C'; break;
      case 0x1F: out += 'X'; break;
      default: out += '?';
    }
  }
  return out;
}

const Bytes kExample = {0x53, 0x65, 0x65, 0x20, 0x04, 0x2A, 0x00, 0x05, 0x46, 0x69, 0x6C, 0x65,
                        0x73, 0x05, 0x2E, 0x0D, 0x01, 0x4E, 0x6F, 0x74, 0x65, 0x01, 0x00};

TEST(WindowLayout, ExampleTopicHasTwoLinesWithCrossReferenceAndHighlight) {
  Text t(kExample);
  SHLINEREC line = first();
  LineCells l1 = layout(t, line, 1, 12);
  EXPECT_EQ(l1.chars, "See Files.  ");
  EXPECT_EQ(attrLetters(l1), "....XXXXX...");
  EXPECT_EQ(line.TEXTOFS, 16);
  EXPECT_EQ(line.FLEXSP, 0);
  LineCells l2 = layout(t, line, 1, 6);
  EXPECT_EQ(l2.chars, "Note  ");
  EXPECT_EQ(attrLetters(l2), "AAAA..");
  EXPECT_FALSE(line.isLine());

  SHLINEREC l = first();
  EXPECT_EQ(shLineLen(t.view, l), 10);
  shNextLine(t.view, l, l);
  EXPECT_EQ(l.TEXTOFS, 16);
  EXPECT_EQ(shLineLen(t.view, l), 4);
  SHLINEREC back;
  shPrevLine(t.view, l, back);
  EXPECT_TRUE(back.samePlace(first())) << back;
  shNextLine(t.view, l, l);
  EXPECT_FALSE(l.isLine());
  shPrevLine(t.view, first(), back);
  EXPECT_FALSE(back.isLine());
}

TEST(WindowLayout, HighlightStartingLeftOfTheVisibleColumnsColoursTheVisiblePart) {
  Text t(cat({str("ab"), {ATTR2TOGGLE}, str("cdef"), {ATTR2TOGGLE}, str("gh"), {XREFTOGGLE},
              str("ij"), {XREFTOGGLE, 0}}));
  SHLINEREC line = first();
  LineCells c = layout(t, line, 4, 8);
  EXPECT_EQ(c.chars, "defghij ");
  EXPECT_EQ(attrLetters(c), "BBB..XX.");
}

TEST(WindowLayout, FifthNestedToggleAndItsCloserAreIgnored) {
  Text t(cat({{1}, str("a"), {2}, str("b"), {3}, str("c"), {1}, str("d"), {2}, str("e"), {2},
              str("f"), {1}, str("g"), {3}, str("h"), {0}}));
  SHLINEREC line = first();
  LineCells c = layout(t, line, 1, 8);
  EXPECT_EQ(c.chars, "abcdefgh");
  EXPECT_EQ(attrLetters(c), "ABCAAACB");
}

struct TopicBytesCase {
  uint8_t lo, hi;
};
std::ostream& operator<<(std::ostream& os, const TopicBytesCase& c) {
  return os << "topic bytes " << int{c.lo} << "," << int{c.hi};
}

class WindowLayoutTopicBytes : public ::testing::TestWithParam<TopicBytesCase> {};

TEST_P(WindowLayoutTopicBytes, AreDataForwardsAndBackwards) {
  const TopicBytesCase& p = GetParam();
  // Line 1 holds a cross-reference that runs on into line 2.
  Text t(cat({str("x"), {INDEXMARKER, p.lo, p.hi, XREFTOGGLE}, str("ab"), {LINEBRKMARK},
              str("cd"), {XREFTOGGLE}, str("y"), {LINEBRKMARK}, str("z"), {SECTENDMARK}}));
  SHLINEREC line = first();
  LineCells l1 = layout(t, line, 1, 4);
  EXPECT_EQ(l1.chars, "xab ");
  EXPECT_EQ(attrLetters(l1), ".XX.");
  ASSERT_EQ(line.TEXTOFS, 8);
  ASSERT_EQ(line.FLEXSP, 1);
  EXPECT_EQ(line.innermost(), XREFTOGGLE);
  SHLINEREC second = line;
  LineCells l2 = layout(t, line, 1, 4);
  EXPECT_EQ(l2.chars, "cdy ");
  EXPECT_EQ(attrLetters(l2), "XX..");
  SHLINEREC third = line;
  EXPECT_EQ(third.TEXTOFS, 13);
  EXPECT_EQ(third.FLEXSP, 0);

  SHLINEREC s;
  shNextLine(t.view, first(), s);
  EXPECT_TRUE(s.samePlace(second)) << s;
  EXPECT_EQ(shLineLen(t.view, first()), 3);

  SHLINEREC back;
  shPrevLine(t.view, third, back);
  EXPECT_TRUE(back.samePlace(second)) << back;
  shPrevLine(t.view, back, back);
  EXPECT_TRUE(back.samePlace(first())) << back;
}

INSTANTIATE_TEST_SUITE_P(Values, WindowLayoutTopicBytes,
                         ::testing::Values(TopicBytesCase{0, 0}, TopicBytesCase{5, 0},
                                           TopicBytesCase{12, 0}, TopicBytesCase{13, 0},
                                           TopicBytesCase{13, 12}, TopicBytesCase{5, 5},
                                           TopicBytesCase{1, 4}));

struct LineLenCase {
  const char* what;
  Bytes text;
  uint16_t len;
};
std::ostream& operator<<(std::ostream& os, const LineLenCase& c) { return os << c.what; }

class WindowLayoutLineLen : public ::testing::TestWithParam<LineLenCase> {};

TEST_P(WindowLayoutLineLen, CountsCharactersWithoutTrailingBlanks) {
  Text t(GetParam().text);
  EXPECT_EQ(shLineLen(t.view, first()), GetParam().len);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowLayoutLineLen,
    ::testing::Values(LineLenCase{"empty topic", {0}, 0},
                      LineLenCase{"blanks only", cat({str("   "), {13, 0}}), 0},
                      LineLenCase{"trailing blanks", cat({str("ab  "), {13, 0}}), 2},
                      LineLenCase{"blanks behind a marker count", cat({str("ab  "), {1, 13, 0}}),
                                  4},
                      LineLenCase{"markers take no column",
                                  cat({{4, 32, 32, 5}, str("ab"), {5, 1}, str("c"), {1, 12, 0}}), 3},
                      LineLenCase{"longer than the window", cat({Bytes(100, 'q'), {0}}), 100}));

TEST(WindowLayout, EmptyTopicIsOneEmptyLine) {
  Text t({SECTENDMARK});
  SHLINEREC line = first();
  LineCells c = layout(t, line, 1, 3);
  EXPECT_EQ(c.chars, "   ");
  EXPECT_FALSE(line.isLine());
}

TEST(WindowLayout, ControlBytesSixAndTenAreGlyphsAndLongLinesAreCut) {
  Text t(cat({{6, 10}, str("abcdefgh"), {PAGEBRKMARK}, str("n"), {0}}));
  SHLINEREC line = first();
  LineCells c = layout(t, line, 1, 5);
  EXPECT_EQ(c.chars, std::string("\x06\x0a" "abc"));
  EXPECT_EQ(line.TEXTOFS, 11);
  EXPECT_EQ(shLineLen(t.view, first()), 10);
}

TEST(WindowLayout, ScansStopAtTheBufferEndWithoutAnEndMark) {
  Bytes raw = str("abc\x04");
  TopicText view{raw.data(), static_cast<uint16_t>(raw.size())};
  SHLINEREC next;
  shNextLine(view, first(), next);
  EXPECT_FALSE(next.isLine());
  EXPECT_EQ(shLineLen(view, first()), 3);
}

}  // namespace
}  // namespace tavro
