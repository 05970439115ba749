// The terminal's key and mouse bytes decoded into key words and clicks:
// the forms of xterm, VT220, rxvt and the Linux console, modifiers, SS3,
// UTF-8 text, the three mouse encodings, and input cut or garbled.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "platform/term_keydecoder.h"

namespace tavro {
namespace {

using Kind = InputEvent::Kind;

struct Case {
  const char* name;
  std::string bytes;
  DecodeStatus status;
  Kind kind;
  uint16_t key;
  int col = 0;
  int row = 0;
};

std::ostream& operator<<(std::ostream& os, const Case& c) { return os << c.name; }

Case key(const char* name, std::string bytes, uint16_t word) {
  return {name, std::move(bytes), DecodeStatus::Accepted, Kind::Key, word};
}
Case click(const char* name, std::string bytes, uint16_t button, int col, int row) {
  return {name, std::move(bytes), DecodeStatus::Accepted, Kind::Mouse, button, col, row};
}
Case ignored(const char* name, std::string bytes) {
  return {name, std::move(bytes), DecodeStatus::Accepted, Kind::None, 0};
}
Case rejected(const char* name, std::string bytes) {
  return {name, std::move(bytes), DecodeStatus::Rejected, Kind::None, 0};
}

// X10 mouse report: each value plus 32 in one byte.
std::string x10(int button, int col, int row) {
  return std::string("\x1b[M") + static_cast<char>(32 + button) + static_cast<char>(32 + col) +
         static_cast<char>(32 + row);
}

const std::vector<Case>& cases() {
  static const std::vector<Case> table = {
      // xterm, normal and application cursor keys
      key("xterm up", "\x1b[A", UPARROW),
      key("xterm down", "\x1b[B", DOWNARROW),
      key("xterm right", "\x1b[C", RIGHTARROW),
      key("xterm left", "\x1b[D", LEFTARROW),
      key("xterm home", "\x1b[H", HOMEKEY),
      key("xterm end", "\x1b[F", ENDKEY),
      key("ss3 up", "\x1bOA", UPARROW),
      key("ss3 left", "\x1bOD", LEFTARROW),
      key("ss3 home", "\x1bOH", HOMEKEY),
      key("ss3 end", "\x1bOF", ENDKEY),
      key("xterm f1", "\x1bOP", F1),
      key("xterm f2", "\x1bOQ", F2),
      key("xterm f3", "\x1bOR", F3),
      key("xterm f4", "\x1bOS", F4),
      key("f5", "\x1b[15~", F5),
      key("f6", "\x1b[17~", F6),
      key("f7", "\x1b[18~", F7),
      key("f8", "\x1b[19~", F8),
      key("f9", "\x1b[20~", F9),
      key("f10", "\x1b[21~", F10),
      // VT220 editing keys (also the Linux console's)
      key("vt220 find as home", "\x1b[1~", HOMEKEY),
      key("vt220 insert", "\x1b[2~", INSERTKEY),
      key("vt220 remove as delete", "\x1b[3~", DELETEKEY),
      key("vt220 select as end", "\x1b[4~", ENDKEY),
      key("vt220 prev page", "\x1b[5~", PAGEUP),
      key("vt220 next page", "\x1b[6~", PAGEDOWN),
      // xterm modifiers
      key("ctrl home", "\x1b[1;5H", CTRLHOME),
      key("ctrl end", "\x1b[1;5F", CTRLEND),
      key("ctrl page up", "\x1b[5;5~", CTRLPAGEUP),
      key("ctrl page down", "\x1b[6;5~", CTRLPAGEDOWN),
      key("ctrl left", "\x1b[1;5D", CTRL_LEFTARROW),
      key("ctrl right", "\x1b[1;5C", CTRL_RIGHTARROW),
      key("alt f1", "\x1b[1;3P", ALTF1),
      key("ctrl f1", "\x1b[1;5P", 0x5E00),
      key("shift f1", "\x1b[1;2P", 0x5400),
      key("alt f10", "\x1b[21;3~", 0x7100),
      key("meta counts as alt", "\x1b[1;9P", ALTF1),
      key("shift up is up", "\x1b[1;2A", UPARROW),
      key("ss3 with modifier", "\x1bO5D", CTRL_LEFTARROW),
      key("shift tab", "\x1b[Z", SHIFTTAB),
      // rxvt
      key("rxvt f1", "\x1b[11~", F1),
      key("rxvt f4", "\x1b[14~", F4),
      key("rxvt home", "\x1b[7~", HOMEKEY),
      key("rxvt end", "\x1b[8~", ENDKEY),
      key("rxvt ctrl home", "\x1b[7^", CTRLHOME),
      key("rxvt ctrl end", "\x1b[8^", CTRLEND),
      key("rxvt ctrl page up", "\x1b[5^", CTRLPAGEUP),
      key("rxvt ctrl page down", "\x1b[6^", CTRLPAGEDOWN),
      key("rxvt ctrl left", "\x1bOd", CTRL_LEFTARROW),
      key("rxvt ctrl right", "\x1bOc", CTRL_RIGHTARROW),
      key("rxvt shift left", "\x1b[d", LEFTARROW),
      key("rxvt shift delete", "\x1b[3$", DELETEKEY),
      key("rxvt alt f1", "\x1b\x1b[11~", ALTF1),
      key("rxvt alt xterm f1", "\x1b\x1bOP", ALTF1),
      key("rxvt shift f3", "\x1b[25~", 0x5600),
      // Linux console
      key("linux f1", "\x1b[[A", F1),
      key("linux f5", "\x1b[[E", F5),
      // keypad in application mode
      key("keypad enter", "\x1bOM", ENTER),
      key("keypad 7", "\x1bOw", keyWordForChar('7')),
      key("keypad plus", "\x1bOk", keyWordForChar('+')),
      // single bytes
      key("tab", "\t", TAB),
      key("enter", "\r", ENTER),
      key("delete byte is backspace", "\x7f", BACKSPACEKEY),
      key("ctrl h is backspace", "\x08", BACKSPACEKEY),
      key("letter", "a", 0x1E61),
      key("capital", "A", 0x1E41),
      key("yes", "y", YESLOWER),
      key("no", "N", NOUPPER),
      key("space", " ", 0x3920),
      key("ctrl c", "\x03", 0x2E03),
      key("ctrl s", "\x13", 0x1F13),
      key("ctrl q", "\x11", 0x1011),
      key("ctrl z", "\x1a", 0x2C1A),
      key("ctrl at", std::string(1, '\0'), 0x0300),
      key("alt letter", "\x1bx", 0x2D00),
      key("alt digit", "\x1b" "1", 0x7800),
      // UTF-8 text: the code page 437 byte, no scan code
      key("e acute", "\xc3\xa9", 0x0082),
      key("smiley", "\xe2\x98\xba", 0x0001),
      key("pound", "\xc2\xa3", 0x009C),
      // mouse
      click("sgr left", "\x1b[<0;10;5M", MOUSELFT, 10, 5),
      click("sgr middle", "\x1b[<1;80;25M", MOUSEBOTH, 80, 25),
      click("sgr right", "\x1b[<2;1;1M", MOUSERT, 1, 1),
      click("sgr left with ctrl", "\x1b[<16;3;4M", MOUSELFT, 3, 4),
      click("sgr far cell", "\x1b[<0;300;120M", MOUSELFT, 300, 120),
      click("x10 left", x10(0, 10, 5), MOUSELFT, 10, 5),
      click("x10 right", x10(2, 7, 8), MOUSERT, 7, 8),
      click("urxvt left", "\x1b[32;10;5M", MOUSELFT, 10, 5),
      ignored("sgr release", "\x1b[<0;10;5m"),
      ignored("sgr motion", "\x1b[<32;10;5M"),
      ignored("sgr wheel", "\x1b[<64;10;5M"),
      ignored("x10 release", x10(3, 10, 5)),
      ignored("keypad centre", "\x1b[E"),
      ignored("focus in", "\x1b[I"),
      // what means nothing
      rejected("device attributes reply", "\x1b[?1;2c"),
      rejected("unknown tilde code", "\x1b[99~"),
      rejected("unknown final", "\x1b[1;2x"),
      rejected("stray continuation byte", "\x80"),
      rejected("unmapped character", "\xe4\xb8\x80"),
  };
  return table;
}

class DecodeCase : public ::testing::TestWithParam<Case> {};

TEST_P(DecodeCase, DecodesWholeInputIntoOneEvent) {
  const Case& c = GetParam();
  BufferByteSource src(c.bytes);
  DecodedInput got = decodeInput(src);
  EXPECT_EQ(got.status, c.status);
  EXPECT_EQ(got.length, c.bytes.size());
  EXPECT_EQ(src.available(), 0u);
  EXPECT_EQ(got.event.kind, c.kind);
  if (c.kind != Kind::None) {
    EXPECT_EQ(got.event.key, c.key) << std::hex << got.event.key;
    EXPECT_EQ(got.event.col, c.col);
    EXPECT_EQ(got.event.row, c.row);
  }
}

TEST_P(DecodeCase, EveryCutOfItNeedsMoreAndTakesNothing) {
  const Case& c = GetParam();
  for (std::size_t n = 1; n < c.bytes.size(); ++n) {
    BufferByteSource src(c.bytes.substr(0, n));
    DecodedInput got = decodeInput(src);
    EXPECT_EQ(got.status, DecodeStatus::NeedMore) << n << " bytes";
    EXPECT_EQ(src.available(), n);
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, DecodeCase, ::testing::ValuesIn(cases()),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           for (char& ch : name) {
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return name;
                         });

std::vector<InputEvent> decodeAll(std::string bytes, DecodeOptions options = {}) {
  BufferByteSource src(bytes);
  std::vector<InputEvent> events;
  while (src.available() > 0) {
    DecodedInput got = decodeInput(src, options);
    if (got.status == DecodeStatus::NeedMore) break;
    if (got.status == DecodeStatus::Accepted && got.event.kind != Kind::None) events.push_back(got.event);
  }
  return events;
}

std::vector<uint16_t> keysOf(const std::vector<InputEvent>& events) {
  std::vector<uint16_t> keys;
  for (const InputEvent& ev : events) keys.push_back(ev.key);
  return keys;
}

TEST(KeyDecoder, BytesThatArriveTogetherDecodeInOrder) {
  auto events = decodeAll("\x1b[Aab\x1b[<0;3;4M\x1b[<0;3;4m\r\x1b[1;5H");
  EXPECT_EQ(keysOf(events), (std::vector<uint16_t>{UPARROW, 0x1E61, 0x3062, MOUSELFT, ENTER, CTRLHOME}));
  EXPECT_EQ(events[3].kind, Kind::Mouse);
  EXPECT_EQ(events[3].col, 3);
  EXPECT_EQ(events[3].row, 4);
}

TEST(KeyDecoder, SettlingTurnsALoneEscapeIntoTheEscKeyAndDropsCutSequences) {
  DecodeOptions settle;
  settle.settle = true;
  EXPECT_EQ(keysOf(decodeAll("\x1b", settle)), (std::vector<uint16_t>{ESCAPE}));
  EXPECT_EQ(keysOf(decodeAll("\x1b\x1b", settle)), (std::vector<uint16_t>{ESCAPE, ESCAPE}));
  EXPECT_TRUE(decodeAll("\x1b[1;", settle).empty());
  EXPECT_TRUE(decodeAll("\x1b[<0;10", settle).empty());
  EXPECT_TRUE(decodeAll("\x1b[M!", settle).empty());
  EXPECT_TRUE(decodeAll("\xe2\x98", settle).empty());
}

TEST(KeyDecoder, AGarbledSequenceLeavesTheKeysAroundIt) {
  // A control byte inside a sequence ends it; the byte is a key of its own.
  EXPECT_EQ(keysOf(decodeAll("\x1b[1\x03x")), (std::vector<uint16_t>{0x2E03, 0x2D78}));
  // Esc before a control byte is Esc, then that key.
  EXPECT_EQ(keysOf(decodeAll("\x1b\r")), (std::vector<uint16_t>{ESCAPE, ENTER}));
  // Parameters without end are dropped without stalling what follows.
  EXPECT_EQ(keysOf(decodeAll("\x1b[" + std::string(200, '1') + "~q")), (std::vector<uint16_t>{0x1071}));
  // Bad UTF-8 drops only the broken part.
  EXPECT_EQ(keysOf(decodeAll("\xc3z")), (std::vector<uint16_t>{0x2C7A}));
}

TEST(KeyDecoder, WithoutUtf8HighBytesAreDropped) {
  DecodeOptions ascii;
  ascii.utf8 = false;
  EXPECT_EQ(keysOf(decodeAll("\xc3\xa9k", ascii)), (std::vector<uint16_t>{0x256B}));
}

TEST(KeyDecoder, AnEmptySourceNeedsMore) {
  BufferByteSource src;
  EXPECT_EQ(decodeInput(src).status, DecodeStatus::NeedMore);
}

}  // namespace
}  // namespace tavro
