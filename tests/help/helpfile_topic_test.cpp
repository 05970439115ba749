// Loading topics into the topic buffer, from sound and from damaged files.

#include <gtest/gtest.h>

#include "help/helpfile.h"
#include "helpfile_fixture.h"

namespace tavro {
namespace {

using testing::Bytes;
using testing::FileBuilder;

class HelpFileTopic : public testing::OpenedHelpFile {
 protected:
  // The text in the buffer, up to and including its first SECTENDMARK.
  Bytes text() const {
    Bytes t;
    for (std::size_t i = 0; i < hf.bufferSize(); ++i) {
      t.push_back(hf.HWBUFP[i]);
      if (hf.HWBUFP[i] == SECTENDMARK) break;
    }
    return t;
  }
  // The guarantee the layout code relies on: zeros after the text, inside the block.
  void expectZerosAfterText() const {
    const std::size_t block = hf.bufferSize() + HelpFile::kTopicGuard;
    ASSERT_LE(hf.textLength(), hf.bufferSize());
    for (std::size_t i = hf.textLength(); i < block; ++i) {
      ASSERT_EQ(hf.HWBUFP[i], 0) << "offset " << i;
    }
  }
};

TEST_F(HelpFileTopic, ExampleTopicsLoad) {
  ASSERT_TRUE(open(testing::exampleFile()));
  ASSERT_EQ(hf.HWLOADTOPIC(1), 0);
  EXPECT_EQ(text(), (Bytes{0x41, 0x00}));
  EXPECT_EQ(hf.textLength(), 2);
  expectZerosAfterText();
  EXPECT_EQ(hf.HWLOADTOPIC(2), EPNONFATAL + ECNOHELPFORTOPIC);
  EXPECT_EQ(text(), (Bytes{0x41, 0x00})) << "a topic without text leaves the buffer alone";

  std::string name = "x";
  EXPECT_EQ(hf.HWGETTOPICNAME(1, name), 0);
  EXPECT_EQ(name, "A");
  EXPECT_EQ(hf.HWGETTOPICNAME(2, name), 0);
  EXPECT_EQ(name, "");
}

TEST_F(HelpFileTopic, EachLoadReplacesTheWholeText) {
  FileBuilder b;
  b.topic("Long", Bytes{'l', 'o', 'n', 'g', ' ', 't', 'e', 'x', 't', 0x0D, 'A', 0x00})
      .topic("Short", Bytes{'A', 0x00});
  ASSERT_TRUE(open(b.build()));
  ASSERT_EQ(hf.HWLOADTOPIC(1), 0);
  ASSERT_EQ(hf.HWLOADTOPIC(2), 0);
  EXPECT_EQ(text(), (Bytes{'A', 0x00}));
  expectZerosAfterText();
  ASSERT_EQ(hf.HWLOADTOPIC(1), 0);
  EXPECT_EQ(hf.textLength(), 12);
  expectZerosAfterText();
}

// A file changed after it was written, and what loading its topic 1 gives.
struct DamageCase {
  const char* what;
  void (*damage)(Bytes& file);
  uint16_t topic;
  uint16_t status;
  Bytes text;  // expected text up to its first zero byte, when status is 0
};
std::ostream& operator<<(std::ostream& os, const DamageCase& c) { return os << c.what; }

void setEntry(Bytes& f, uint16_t topic, int32_t start, uint16_t len) {
  encodeIndexRec(HELPINDEXREC{start, len}, f.data() + testing::indexRecOffset(f, topic));
}
HELPINDEXREC entry(const Bytes& f, uint16_t topic) {
  return decodeIndexRec(f.data() + testing::indexRecOffset(f, topic));
}

// Topic 1: "Hello!A" + SECTENDMARK, ten codes with the literal '!'; topic 2
// "A" + SECTENDMARK, the single byte 0x45.
Bytes damageBase() {
  FileBuilder b;
  b.table = {'H', 'e', 'l', 'o', 0x00, 'A'};
  b.topic("One", Bytes{'H', 'e', 'l', 'l', 'o', '!', 'A', 0x00}).topic("Two", Bytes{'A', 0x00});
  return b.build();
}

class HelpFileDamage : public HelpFileTopic, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(HelpFileDamage, LoadsWithoutLeavingTheBlock) {
  const DamageCase& c = GetParam();
  Bytes file = damageBase();
  c.damage(file);
  ASSERT_TRUE(open(file));
  EXPECT_EQ(hf.HWLOADTOPIC(c.topic), c.status);
  if (c.status == 0) {
    Bytes got(hf.HWBUFP, hf.HWBUFP + hf.textLength());
    EXPECT_EQ(got, c.text);
  }
  expectZerosAfterText();
}

const uint16_t kNoText = EPNONFATAL + ECNOHELPFORTOPIC;
const uint16_t kCutShort = EPNONFATAL + ECDISKREAD;

INSTANTIATE_TEST_SUITE_P(
    Cases, HelpFileDamage,
    ::testing::Values(
        DamageCase{"sound", [](Bytes&) {}, 1, 0, {'H', 'e', 'l', 'l', 'o', '!', 'A', 0x00}},
        DamageCase{"START -1", [](Bytes& f) { setEntry(f, 1, -1, 3); }, 1, kNoText, {}},
        DamageCase{"text cut short by the end of the file",
                   [](Bytes& f) { f.pop_back(); }, 2, kCutShort, {}},
        DamageCase{"file index cut short",
                   [](Bytes& f) { f.resize(testing::indexRecOffset(f, 2) + 3); }, 2, kCutShort, {}},
        DamageCase{"START beyond the end of the file",
                   [](Bytes& f) { setEntry(f, 1, 100000, 2); }, 1, kCutShort, {}},
        DamageCase{"negative START other than -1",
                   [](Bytes& f) { setEntry(f, 1, -2, 2); }, 1, kCutShort, {}},
        DamageCase{"COMPLEN above BIGGESTTOPIC",
                   [](Bytes& f) { setEntry(f, 1, entry(f, 1).START, 200); }, 1, kNoText, {}},
        DamageCase{"topic 0", [](Bytes&) {}, 0, kNoText, {}},
        DamageCase{"topic above HIGHESTTOPIC", [](Bytes&) {}, 3, kNoText, {}},
        DamageCase{"topic 0xFFFF", [](Bytes&) {}, 0xFFFF, kNoText, {}},
        DamageCase{"BIGGESTTOPIC 0", [](Bytes& f) { f[6] = f[7] = 0; }, 2, kNoText, {}},
        DamageCase{"escape whose halves lie past the end",
                   // Topic 2's byte becomes codes 5 ('A') and 15.
                   [](Bytes& f) { f.back() = 0xF5; }, 2, 0, {'A'}},
        DamageCase{"output beyond the buffer",
                   // A one-byte buffer holds topic 2's input but not its output.
                   [](Bytes& f) { f[6] = 1; f[7] = 0; }, 2, 0, {'A'}},
        DamageCase{"COMPLEN 0 decodes nothing",
                   [](Bytes& f) { setEntry(f, 1, entry(f, 1).START, 0); }, 1, 0, {}}),
    [](const auto& info) {
      std::string s = info.param.what;
      for (char& ch : s) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return s;
    });

TEST_F(HelpFileTopic, FailedReadLeavesAnEmptyText) {
  // Topic 2's text is cut by the end of the file after part of it has been
  // read into the buffer; topic 3 then decodes nothing.
  const Bytes longText(40, 'A');
  Bytes first = longText, second = longText;
  first.push_back(0);
  second.back() = 'H';
  second.push_back(0);
  FileBuilder b;
  b.topic("One", first).topic("Two", second).topic("Three", Bytes{'H', 0});
  Bytes file = b.build();
  const HELPINDEXREC two = entry(file, 2);
  setEntry(file, 3, entry(file, 3).START, 0);
  file.resize(static_cast<std::size_t>(two.START) + two.COMPLEN / 2);
  ASSERT_TRUE(open(file));
  ASSERT_EQ(hf.HWLOADTOPIC(1), 0);
  EXPECT_EQ(hf.HWLOADTOPIC(2), kCutShort);
  EXPECT_EQ(hf.textLength(), 0);
  expectZerosAfterText();
  EXPECT_EQ(hf.HWLOADTOPIC(3), 0);
  EXPECT_EQ(text(), Bytes{0});
  expectZerosAfterText();
}

TEST_F(HelpFileTopic, TenThousandNineHundredTwentyTopics) {
  FileBuilder b;
  for (int i = 0; i < kMaxHighestTopic; ++i) {
    if (i == 0 || i + 1 == kMaxHighestTopic) {
      b.topic(i == 0 ? "First" : "Last", Bytes{'A', static_cast<uint8_t>(i ? 'Z' : 'B'), 0x00});
    } else {
      b.empty();
    }
  }
  const Bytes file = b.build();
  ASSERT_TRUE(open(file));
  uint32_t ofs;
  uint16_t size;
  hf.HWHELPFILEINFO(HWFILEINDEX, ofs, size);
  EXPECT_EQ(size, 65520);
  EXPECT_EQ(ofs, 34u + 2 * 10920 + hf.sizeOfNames());
  EXPECT_GT(ofs + size, 65535u) << "the sum needs more than 16 bits";
  ASSERT_EQ(hf.HWLOADTOPIC(kMaxHighestTopic), 0);
  EXPECT_EQ(text(), (Bytes{'A', 'Z', 0x00}));
  ASSERT_EQ(hf.HWLOADTOPIC(1), 0);
  EXPECT_EQ(text(), (Bytes{'A', 'B', 0x00}));
  EXPECT_EQ(hf.HWLOADTOPIC(2), kNoText);
  std::string name;
  EXPECT_EQ(hf.HWGETTOPICNAME(kMaxHighestTopic, name), 0);
  EXPECT_EQ(name, "Last");
}

}  // namespace
}  // namespace tavro
