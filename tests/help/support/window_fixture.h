#pragma once
// A headless help window over a small help file, with helpers that build
// topic texts from lines and markup.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "help/helpwindow.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "platform/script_backend.h"
#include "platform/tkcrt.h"
#include "help/support/helpfile_writer.h"

namespace tavro::testsupport {

// ---- topic text -----------------------------------------------------------------

inline std::string xref(uint16_t topic, const std::string& text) {
  std::string s;
  s += '\x04';
  s += static_cast<char>(topic & 0xFF);
  s += static_cast<char>(topic >> 8);
  s += '\x05';
  s += text;
  s += '\x05';
  return s;
}
inline std::string hiA(const std::string& t) { return "\x01" + t + "\x01"; }
inline std::string hiB(const std::string& t) { return "\x02" + t + "\x02"; }

// Lines joined by line breaks, the last one ended by the end mark.
inline Bytes lines(const std::vector<std::string>& ls) {
  Bytes out;
  for (std::size_t i = 0; i < ls.size(); ++i) {
    out.insert(out.end(), ls[i].begin(), ls[i].end());
    out.push_back(i + 1 < ls.size() ? 0x0D : 0x00);
  }
  if (ls.empty()) out.push_back(0);
  return out;
}

// n lines "line 1" .. "line n".
inline std::vector<std::string> numbered(int n, const std::string& prefix = "line ") {
  std::vector<std::string> out;
  for (int i = 1; i <= n; ++i) out.push_back(prefix + std::to_string(i));
  return out;
}

// ---- key lists ------------------------------------------------------------------

inline std::vector<uint16_t> times(int n, uint16_t key) { return std::vector<uint16_t>(n, key); }
inline std::vector<uint16_t> join(std::initializer_list<std::vector<uint16_t>> parts) {
  std::vector<uint16_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// ---- colours ----------------------------------------------------------------------

inline constexpr uint8_t kPlain = 0x1E, kHighA = 0x1B, kHighB = 0x1C, kHighC = 0x13,
                         kXref = 0x1F;
inline constexpr uint8_t kPlainMono = 0x07, kHighAMono = 0x0F, kXrefMono = 0x70;

inline COLORSET testColors() {
  COLORSET c{};
  auto* bytes = reinterpret_cast<uint8_t*>(&c);
  for (std::size_t i = 0; i < sizeof(c); ++i) bytes[i] = 0x07;
  c.TEXTCOLOR = kPlain;
  c.FRAMECOLOR = 0x13;
  c.HEADERCOLOR = 0x30;
  c.FLEXAHELPCOLOR = kHighA;
  c.FLEXAHELPMONO = kHighAMono;
  c.UNSELXREFMONO = kXrefMono;
  c.FLEXBHELPCOLOR = kHighB;
  c.FLEXCHELPCOLOR = kHighC;
  c.UNSELXREFCOLOR = kXref;
  c.SELXREFCOLOR = 0x5F;
  c.SCROLLBARCOLOR = 0x13;
  c.SLIDERCOLOR = 0x03;
  c.SELITEMCOLOR = 0x3E;
  return c;
}

// ---- the fixture ------------------------------------------------------------------

// The tutorial's geometry: interior columns 8..71, rows 3..21; text columns
// 9..70 (62 of them).
inline constexpr int kX1 = 8, kY1 = 3, kX2 = 71, kY2 = 21;
inline constexpr int kTextLeft = 9, kTextRight = 70;

class HelpWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    backend.install();
    initHelpCommands();
    errors().clear();
  }
  void TearDown() override { win.DONE(); }

  static std::vector<uint16_t>& errors() {
    static std::vector<uint16_t> list;
    return list;
  }
  static void recordError(uint8_t /*unit*/, uint16_t& code, const std::string& /*message*/) {
    errors().push_back(code);
  }

  // Opens the window over spec; the error routine records instead of showing.
  void open(const HelpFileSpec& spec, int x2 = kX2, int y2 = kY2) {
    path = writeHelpFile(spec);
    ASSERT_TRUE(win.INITCUSTOM(kX1, kY1, x2, y2, testColors(), WBORDERED | WCLEAR, path,
                               PICKSNAKING))
        << "INITSTATUS " << INITSTATUS;
    win.SETERRORPROC(recordError);
  }

  // One topic (number 1, named "One") with the given lines.
  void openTopic(const std::vector<std::string>& ls) {
    HelpFileSpec spec;
    spec.topics.push_back({1, "One", true, true, lines(ls)});
    spec.index = {1};
    open(spec);
  }

  // Runs the window once over the scripted input, which must end the run.
  void run() { win.PROCESS(); }

  // Text of the window's text area, row r (1-based), trailing blanks dropped.
  static std::string textRow(int r) {
    std::string s = screenRow(kY1 + r - 1, kTextLeft, kTextRight);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  // Cursor place relative to the text area: column 1 is the first text column.
  int curCol() const { return win.WCURSORX - kTextLeft + 1; }
  int curRow() const { return win.WCURSORY - kY1 + 1; }

  ScriptBackend backend;
  SCROLLINGHELPWINDOW win;
  std::string path;
};

}  // namespace tavro::testsupport
