// Opening a help file, checking its header and loading its sections.

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

#include "help/helpfile.h"
#include "helpfile_fixture.h"
#include "platform/tkheap.h"

namespace tavro {
namespace {

using testing::Bytes;
using testing::ScratchDir;
using testing::writeBytes;

class HelpFileOpen : public ::testing::Test {
 protected:
  void TearDown() override { resetHeapBudget(); }

  std::string put(const Bytes& bytes, const std::string& name = "HELP.OVL") {
    writeBytes(dir.file(name), bytes);
    return dir.file(name);
  }

  ScratchDir dir;
};

TEST_F(HelpFileOpen, ExampleFileOpensWithItsHeader) {
  HelpFile hf;
  ASSERT_EQ(hf.HWOPENHELP(put(testing::exampleFile())), 0);
  ASSERT_EQ(hf.HWCHECKHEADER(), 0);
  EXPECT_TRUE(hf.isOpen());
  const HELPHEADER& h = *hf.header();
  EXPECT_EQ(h.HIGHESTTOPIC, 2);
  EXPECT_EQ(h.BIGGESTTOPIC, 4);
  EXPECT_EQ(h.PICKTOPICS, 1);
  EXPECT_EQ(h.SIZEOFNAMES, 2);
  EXPECT_EQ(h.WINDOWWIDTH, 40);
  EXPECT_EQ(h.MAXLINELEN, 1);
  EXPECT_EQ(h.XLATETABLE[1], 0x41);

  struct Place {
    HELPFILESECTION section;
    uint32_t ofs;
    uint16_t size;
  };
  for (Place p : {Place{HWHEADER, 0, 34}, Place{HWNAMEINDEX, 34, 4}, Place{HWNAMES, 38, 2},
                  Place{HWTOPICINDEX, 40, 2}, Place{HWFILEINDEX, 42, 12}}) {
    uint32_t ofs = 99;
    uint16_t size = 99;
    hf.HWHELPFILEINFO(p.section, ofs, size);
    EXPECT_EQ(ofs, p.ofs) << int(p.section);
    EXPECT_EQ(size, p.size) << int(p.section);
  }
}

struct OpenCase {
  const char* what;
  Bytes file;         // empty: no file at all
  uint16_t open;      // status of HWOPENHELP
  uint16_t check;     // status of HWCHECKHEADER when the open succeeded
};
std::ostream& operator<<(std::ostream& os, const OpenCase& c) { return os << c.what; }

Bytes patched(Bytes b, std::size_t at, std::initializer_list<uint8_t> bytes) {
  for (uint8_t v : bytes) b[at++] = v;
  return b;
}

class HelpFileOpenFailure : public HelpFileOpen, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(HelpFileOpenFailure, ReportsItsStatus) {
  const OpenCase& c = GetParam();
  HelpFile hf;
  const std::string name = c.file.empty() ? dir.file("MISSING.OVL") : put(c.file);
  ASSERT_EQ(hf.HWOPENHELP(name), c.open);
  if (c.open == 0) {
    EXPECT_EQ(hf.HWCHECKHEADER(), c.check);
  }
  hf.release();
  EXPECT_EQ(hf.HWHDRP, nullptr);
  EXPECT_EQ(hf.HWFILEP, nullptr);
  EXPECT_EQ(hf.HWBUFP, nullptr);
  EXPECT_FALSE(hf.isOpen());
}

const Bytes kExample = testing::exampleFile();

INSTANTIATE_TEST_SUITE_P(
    Cases, HelpFileOpenFailure,
    ::testing::Values(
        OpenCase{"missing file", {}, ECFILENOTFOUND, 0},
        OpenCase{"shorter than a header", Bytes(kExample.begin(), kExample.begin() + 33), ECDISKREAD, 0},
        OpenCase{"wrong signature", patched(kExample, 3, {0x32}), 0, ECHELPINVALID},
        // 10920 topics and a 65520-byte buffer are the most a valid file has.
        OpenCase{"HIGHESTTOPIC 10921", patched(kExample, 4, {0xA9, 0x2A}), 0, ECHELPINVALID},
        OpenCase{"HIGHESTTOPIC 10920", patched(kExample, 4, {0xA8, 0x2A}), 0, 0},
        OpenCase{"BIGGESTTOPIC 65521", patched(kExample, 6, {0xF1, 0xFF}), 0, ECHELPINVALID},
        OpenCase{"BIGGESTTOPIC 65520", patched(kExample, 6, {0xF0, 0xFF}), 0, 0},
        OpenCase{"BIGGESTTOPIC 0", patched(kExample, 6, {0x00, 0x00}), 0, 0}),
    [](const auto& info) {
      std::string s = info.param.what;
      for (char& ch : s) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return s;
    });

TEST_F(HelpFileOpen, EmptyNameIsNotFound) {
  HelpFile hf;
  EXPECT_EQ(hf.HWOPENHELP(""), ECFILENOTFOUND);
}

TEST_F(HelpFileOpen, FoundThroughAPathDirectoryOnly) {
  ScratchDir elsewhere;
  writeBytes(dir.file("PATHONLY.OVL"), kExample);
  const char* oldPath = std::getenv("PATH");
  const std::string saved = oldPath ? oldPath : "";
  const std::string oldCwd = std::filesystem::current_path().string();
  std::filesystem::current_path(elsewhere.path());
  setenv("PATH", (elsewhere.path().string() + ":" + dir.path().string()).c_str(), 1);

  HelpFile hf;
  const uint16_t status = hf.HWOPENHELP("PATHONLY.OVL");
  setenv("PATH", saved.c_str(), 1);
  std::filesystem::current_path(oldCwd);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(hf.HWCHECKHEADER(), 0);
  EXPECT_EQ(hf.highestTopic(), 2);
}

TEST_F(HelpFileOpen, ShortageOfMemoryAtEachAllocation) {
  const std::string name = put(kExample);
  // Header 34, file record 128, topic buffer 4 + guard: each step one byte short.
  struct Step {
    std::size_t budget;
    uint16_t open, check;
  };
  for (Step s : {Step{33, ECOUTOFMEMORY, 0}, Step{34 + 127, ECOUTOFMEMORY, 0},
                 Step{34 + 128 + 4 + HelpFile::kTopicGuard - 1, 0, ECOUTOFMEMORY},
                 Step{34 + 128 + 4 + HelpFile::kTopicGuard, 0, 0}}) {
    const std::size_t base = heapInUse();
    setHeapBudget(base + s.budget);
    {
      HelpFile hf;
      EXPECT_EQ(hf.HWOPENHELP(name), s.open) << s.budget;
      if (s.open == 0) {
        EXPECT_EQ(hf.HWCHECKHEADER(), s.check) << s.budget;
      }
    }
    EXPECT_EQ(heapInUse(), base) << "everything released, budget " << s.budget;
    resetHeapBudget();
  }
}

TEST_F(HelpFileOpen, NameTablesLoadOnceAndFreeCompletely) {
  HelpFile hf;
  ASSERT_EQ(hf.HWOPENHELP(put(kExample)), 0);
  ASSERT_EQ(hf.HWCHECKHEADER(), 0);
  const std::size_t base = heapInUse();
  ASSERT_EQ(hf.HWLOADTOPICNAMES(), 0);
  EXPECT_EQ(heapInUse(), base + 4 + 2 + 2);
  uint8_t* names = hf.HWNAMP;
  ASSERT_EQ(hf.HWLOADTOPICNAMES(), 0);
  EXPECT_EQ(hf.HWNAMP, names) << "a second load keeps the blocks";
  EXPECT_EQ(heapInUse(), base + 8);
  EXPECT_EQ(hf.pickTopics(), 1);
  EXPECT_EQ(hf.pickTopic(1), 1);
  EXPECT_EQ(hf.pickTopic(2), 0);
  EXPECT_EQ(hf.loadedTopicName(1), "A");
  hf.HWFREETOPICNAMES();
  EXPECT_EQ(hf.HWOFSP, nullptr);
  EXPECT_EQ(hf.HWNAMP, nullptr);
  EXPECT_EQ(hf.HWTOPP, nullptr);
  EXPECT_EQ(heapInUse(), base);
  ASSERT_EQ(hf.HWLOADTOPICNAMES(), 0);
  EXPECT_TRUE(hf.namesLoaded());
  hf.release();
  EXPECT_EQ(hf.HWOFSP, nullptr);
  EXPECT_LT(heapInUse(), base);
}

TEST_F(HelpFileOpen, SectionReadErrorLeavesTheSectionUnloaded) {
  // Cut inside the names: the name index loads, the names do not.
  const std::string name = put(Bytes(kExample.begin(), kExample.begin() + 39));
  HelpFile hf;
  ASSERT_EQ(hf.HWOPENHELP(name), 0);
  ASSERT_EQ(hf.HWCHECKHEADER(), 0);
  const std::size_t base = heapInUse();
  EXPECT_EQ(hf.HWLOADTOPICNAMES(), ECDISKREAD);
  EXPECT_NE(hf.HWOFSP, nullptr);
  EXPECT_EQ(hf.HWNAMP, nullptr);
  EXPECT_EQ(hf.HWTOPP, nullptr);
  EXPECT_EQ(heapInUse(), base + 4);
  // A name is then read from the file, not from the half-loaded tables.
  std::string topicName = "x";
  EXPECT_EQ(hf.HWGETTOPICNAME(1, topicName), EPNONFATAL + ECDISKREAD);

  // Once the file is whole the next attempt reads the section again.
  {
    std::ofstream more(name, std::ios::binary | std::ios::app);
    more.write(reinterpret_cast<const char*>(kExample.data()) + 39, static_cast<long>(kExample.size() - 39));
  }
  EXPECT_EQ(hf.HWLOADTOPICNAMES(), 0);
  EXPECT_EQ(hf.loadedTopicName(1), "A");
}

TEST_F(HelpFileOpen, SectionsNeedAnOpenFile) {
  HelpFile hf;
  uint8_t* p = nullptr;
  EXPECT_EQ(hf.HWLOADSECTION(HWNAMES, p), ECNOTOPEN);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(hf.HWLOADTOPIC(1), EPNONFATAL + ECNOTOPEN);
}

}  // namespace
}  // namespace tavro
