// Damaged help files, each run through the whole program with the same keys:
// the run must come back (exit code 0 follows), show a message or a topic,
// and never touch memory outside its buffers (the suite also runs under
// AddressSanitizer and UndefinedBehaviorSanitizer).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "tutorial/tutorial_fixture.h"

namespace tavro {
namespace {

using testsupport::Bytes;
using testsupport::TutorialRun;
using testsupport::tutorialSpec;

struct Layout {
  uint32_t names, topicIndex, fileIndex;
  uint16_t highest;
};

uint16_t get16(const Bytes& b, std::size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }
void set16(Bytes& b, std::size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v & 0xFF);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void set32(Bytes& b, std::size_t at, uint32_t v) {
  set16(b, at, static_cast<uint16_t>(v & 0xFFFF));
  set16(b, at + 2, static_cast<uint16_t>(v >> 16));
}

Layout layoutOf(const Bytes& b) {
  Layout l{};
  l.highest = get16(b, 4);
  l.names = 34u + 2u * l.highest;
  l.topicIndex = l.names + get16(b, 10);
  l.fileIndex = l.topicIndex + 2u * get16(b, 8);
  return l;
}

// The file index entry of topic t.
std::size_t entryOf(const Bytes& b, uint16_t t) { return layoutOf(b).fileIndex + 6u * (t - 1u); }

struct Damage {
  std::string name;
  std::function<void(Bytes&)> apply;
};
std::ostream& operator<<(std::ostream& os, const Damage& d) { return os << d.name; }

std::vector<Damage> damages() {
  std::vector<Damage> out;
  // Truncated at and inside every section.
  for (int section = 0; section < 5; ++section) {
    for (int inside : {0, 1}) {
      out.push_back({"truncated at section " + std::to_string(section) + (inside ? " + 1" : ""),
                     [section, inside](Bytes& b) {
                       Layout l = layoutOf(b);
                       uint32_t at[] = {0, 34, l.names, l.topicIndex, l.fileIndex};
                       b.resize(std::min<std::size_t>(b.size(), at[section] + inside));
                     }});
    }
  }
  out.push_back({"truncated in the texts", [](Bytes& b) { b.resize(b.size() - 100); }});
  out.push_back({"signature", [](Bytes& b) { b[3] = '2'; }});
  for (int field : {4, 6, 8, 10}) {
    for (uint16_t value : {uint16_t(0), uint16_t(0xFFFF)}) {
      out.push_back({"header field " + std::to_string(field) + " = " + std::to_string(value),
                     [field, value](Bytes& b) { set16(b, field, value); }});
    }
  }
  for (int field : {12, 13, 14, 15}) {
    out.push_back({"header byte " + std::to_string(field) + " = 255",
                   [field](Bytes& b) { b[field] = 0xFF; }});
  }
  out.push_back({"MAXLINELEN negative", [](Bytes& b) { set16(b, 16, 0x8000); }});
  out.push_back({"START past the end", [](Bytes& b) { set32(b, entryOf(b, 24), 0x7FFFFFF0u); }});
  out.push_back({"COMPLEN past the end", [](Bytes& b) { set16(b, entryOf(b, 24) + 4, 0xFFFF); }});
  out.push_back({"START of every topic -1", [](Bytes& b) {
                   for (uint16_t t = 1; t <= layoutOf(b).highest; ++t) set32(b, entryOf(b, t), 0xFFFFFFFFu);
                 }});
  out.push_back({"name offsets past the names", [](Bytes& b) {
                   for (uint16_t t = 1; t <= layoutOf(b).highest; ++t) set16(b, 34 + 2u * (t - 1u), 0xFFF0);
                 }});
  out.push_back({"index lists topic 0 and 0xFFFF", [](Bytes& b) {
                   set16(b, layoutOf(b).topicIndex, 0);
                   set16(b, layoutOf(b).topicIndex + 2, 0xFFFF);
                 }});
  out.push_back({"BIGGESTTOPIC smaller than a topic", [](Bytes& b) { set16(b, 6, 8); }});
  out.push_back({"escape in the last half-byte", [](Bytes& b) {
                   std::size_t e = entryOf(b, 24);
                   uint32_t start = get16(b, e) | uint32_t(get16(b, e + 2)) << 16;
                   uint16_t len = get16(b, e + 4);
                   b[start + len - 1] = 0xFF;
                 }});
  return out;
}

// A topic 24 whose cross-reference points at `target`.
testsupport::HelpFileSpec specWithXref(int target) {
  testsupport::HelpFileSpec spec = tutorialSpec();
  spec.topics[23].text = testsupport::topicText("T24", 40, target);
  return spec;
}

class DamagedFileTest : public TutorialRun, public ::testing::WithParamInterface<Damage> {
 protected:
  void runWithKeys() {
    script.keys({TAB, ENTER, PAGEDOWN, F1, ENTER, ESCAPE, ENDKEY, F10});
    script.type("y");
    script.key(ENTER);
    // Error messages take keys of their own; keep answering until the end.
    static const uint16_t kLoop[] = {ESCAPE, F10, YESLOWER, ENTER};
    script.onExhausted = [n = 0]() mutable {
      return InputEvent{InputEvent::Kind::Key, kLoop[n++ % 4], 0, 0};
    };
    script.install();
    startProgram();
    RUNMOTOR();
  }
};

TEST_P(DamagedFileTest, RunEndsWithAMessageOrTheClosingNotice) {
  Bytes bytes = testsupport::buildHelpFile(tutorialSpec());
  GetParam().apply(bytes);
  std::ofstream f(dir / "TAVRO2.OVL", std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  f.close();
  runWithKeys();
  bool understood = FATALERRORSTRING.empty() || FATALERRORSTRING == "H" ||
                    FATALERRORSTRING.rfind("Help window failed.  ", 0) == 0;
  EXPECT_TRUE(understood) << FATALERRORSTRING;
}

INSTANTIATE_TEST_SUITE_P(Corpus, DamagedFileTest, ::testing::ValuesIn(damages()),
                         [](const auto& info) {
                           std::string s;
                           for (char c : info.param.name) s += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return s;
                         });

class DanglingXrefTest : public TutorialRun, public ::testing::WithParamInterface<int> {};

TEST_P(DanglingXrefTest, FollowingItReportsAndReturnsToTheTopic) {
  install(specWithXref(GetParam()));
  script.key(TAB).key(ENTER);
  script.key(ENTER);  // the error message's key
  script.then([] { EXPECT_EQ(HELPWINDOW.CURRENTTOPIC(), 24); });
  quit();
  run();
  EXPECT_EQ(FATALERRORSTRING, "");
}

INSTANTIATE_TEST_SUITE_P(Targets, DanglingXrefTest, ::testing::Values(171, 0xFFFF));

}  // namespace
}  // namespace tavro
