// Topic names: decoding the records, reading them with and without the
// tables, and the search by name.

#include <gtest/gtest.h>

#include "help/helpfile.h"
#include "helpfile_fixture.h"

namespace tavro {
namespace {

using testing::Bytes;
using testing::FileBuilder;

class HelpFileNames : public testing::OpenedHelpFile {
 protected:
  // The name of every topic, read from the file and from the loaded tables.
  void expectNames(const std::vector<std::string>& names) {
    for (uint16_t t = 1; t <= names.size(); ++t) {
      std::string fromFile = "?";
      ASSERT_EQ(hf.HWGETTOPICNAME(t, fromFile), 0);
      EXPECT_EQ(fromFile, names[t - 1]) << "topic " << t << " from the file";
    }
    ASSERT_EQ(hf.HWLOADTOPICNAMES(), 0);
    for (uint16_t t = 1; t <= names.size(); ++t) {
      std::string fromTables = "?";
      ASSERT_EQ(hf.HWGETTOPICNAME(t, fromTables), 0);
      EXPECT_EQ(fromTables, names[t - 1]) << "topic " << t << " from the tables";
    }
    hf.HWFREETOPICNAMES();
  }
};

FileBuilder::Topic rawName(uint8_t control, std::string name) {
  FileBuilder::Topic t;
  t.named = true;
  t.control = control;
  t.name = std::move(name);
  return t;
}

TEST_F(HelpFileNames, ControlBytes) {
  FileBuilder b;
  const std::string longest(127, 'n');
  b.topics = {rawName(0xFF, ""), rawName(0x7F, ""), rawName(0x80, longest),
              rawName(nameRecordControl(3, false), "Abc"), FileBuilder::Topic{}};
  ASSERT_TRUE(open(b.build()));
  expectNames({"", "", longest, "Abc", ""});

  ASSERT_EQ(hf.HWLOADTOPICNAMES(), 0);
  EXPECT_TRUE(nameRecordSearchable(hf.HWNAMP[hf.nameOffset(1)]));
  EXPECT_FALSE(nameRecordSearchable(hf.HWNAMP[hf.nameOffset(2)]));
  EXPECT_EQ(hf.nameOffset(5), NOTOPICNAME);
  EXPECT_EQ(hf.HWREALTOPICNAME(hf.nameOffset(3)), longest);
}

TEST_F(HelpFileNames, NamesWithCharactersOfEveryValue) {
  std::string all;
  for (int c = 1; c < 128; ++c) all.push_back(static_cast<char>(c * 2 - 1));
  FileBuilder b;
  b.topics = {rawName(nameRecordControl(all.size(), true), all)};
  ASSERT_TRUE(open(b.build()));
  expectNames({all});
}

TEST_F(HelpFileNames, NoNamesSection) {
  FileBuilder b;
  b.empty().empty();
  ASSERT_TRUE(open(b.build()));
  EXPECT_EQ(hf.sizeOfNames(), 0);
  expectNames({"", ""});
}

TEST_F(HelpFileNames, UnusableNameRecordsReadAsNoName) {
  // Topic 2's record claims 5 characters where one follows at the end of the
  // names section.
  FileBuilder b;
  b.topics = {rawName(nameRecordControl(1, true), "A"), rawName(nameRecordControl(5, true), "B")};
  Bytes file = b.build();
  ASSERT_EQ(getLE16(file.data() + 10), 4) << "SIZEOFNAMES";
  ASSERT_TRUE(open(file));
  expectNames({"A", ""});
  ASSERT_EQ(hf.HWLOADTOPICNAMES(), 0);
  EXPECT_EQ(hf.HWREALTOPICNAME(4), "");
  EXPECT_EQ(hf.HWREALTOPICNAME(0xFFFE), "");
  uint16_t status = 1;
  const std::string key = "B";
  EXPECT_EQ(hf.findNextTopic(0, false, &key, DEFAULTTOPICMATCH, nullptr, status), 0);
  EXPECT_EQ(status, 0);

  // An offset beyond the section.
  hf.release();
  putLE16(file.data() + testing::sectionOffset(file, HWNAMEINDEX) + 2, 300);
  ASSERT_TRUE(open(file));
  expectNames({"A", ""});
}

// ---- the search ----

// Records the topics the search tests, in order.
struct Probe {
  std::vector<std::string> seen;
  std::string wanted;
};
bool recordingMatch(const std::string& name, const void* key, void* context) {
  auto* probe = static_cast<Probe*>(context);
  probe->seen.push_back(name);
  return DEFAULTTOPICMATCH(name, key, nullptr);
}

struct SearchCase {
  uint16_t start;
  bool wrap;
  const char* key;
  uint16_t found;
  const char* tested;  // names the match function saw, in order
};
std::ostream& operator<<(std::ostream& os, const SearchCase& c) {
  return os << "start " << c.start << (c.wrap ? " wrap" : "") << " key " << c.key;
}

class HelpFileSearch : public HelpFileNames, public ::testing::WithParamInterface<SearchCase> {
 protected:
  // Topics 1..7 named t1..t7, with t3 and t6 both "Same"; topic 4 has a
  // name that is not searchable and topic 5 none.
  void SetUp() override {
    FileBuilder b;
    b.topic("t1", {0}).topic("t2", {0}).topic("Same", {0}).topic("t4", {0}, false).empty().topic("SAME", {0})
        .topic("t7", {0});
    ASSERT_TRUE(open(b.build()));
  }
};

TEST_P(HelpFileSearch, TestsTopicsInOrder) {
  const SearchCase& c = GetParam();
  Probe probe;
  const std::string key = c.key;
  uint16_t status = 99;
  EXPECT_EQ(hf.findNextTopic(c.start, c.wrap, &key, recordingMatch, &probe, status), c.found);
  EXPECT_EQ(status, 0);
  std::string tested;
  for (const std::string& s : probe.seen) tested += (tested.empty() ? "" : " ") + s;
  EXPECT_EQ(tested, c.tested);
  EXPECT_FALSE(hf.namesLoaded()) << "the tables are released after the search";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HelpFileSearch,
    ::testing::Values(
        SearchCase{0, false, "same", 3, "t1 t2 Same"},
        SearchCase{0, true, "nothing", 0, "t1 t2 Same SAME t7"},
        SearchCase{3, false, "same", 6, "SAME"},
        SearchCase{6, false, "same", 0, "t7"},
        SearchCase{6, true, "same", 3, "t7 t1 t2 Same"},
        SearchCase{7, true, "t7", 0, "t1 t2 Same SAME"},   // the start is never tested
        SearchCase{7, false, "t1", 0, ""},
        SearchCase{5, false, "t1", 0, "SAME t7"},
        SearchCase{0, false, "t4", 0, "t1 t2 Same SAME t7"},  // not searchable
        SearchCase{0, false, "t", 0, "t1 t2 Same SAME t7"},   // a prefix is no match
        SearchCase{0, false, "t77", 0, "t1 t2 Same SAME t7"},
        SearchCase{8, true, "t1", 0, ""}));                    // beyond the last topic

TEST_F(HelpFileNames, SearchInAFileWithoutTopics) {
  FileBuilder b;
  ASSERT_TRUE(open(b.build()));
  Probe probe;
  const std::string key = "";
  uint16_t status = 99;
  EXPECT_EQ(hf.findNextTopic(0, true, &key, recordingMatch, &probe, status), 0);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(probe.seen.empty());
}

TEST_F(HelpFileNames, StaticNameBufferKeepsTheTables) {
  FileBuilder b;
  b.topic("Colon", {0}).topic(":", {0});
  ASSERT_TRUE(open(b.build()));
  hf.setStaticNameBuffer(true);
  const std::string key = ":";
  uint16_t status = 99;
  EXPECT_EQ(hf.findNextTopic(0, false, &key, nullptr, nullptr, status), 2);
  EXPECT_TRUE(hf.namesLoaded());
  hf.setStaticNameBuffer(false);
  EXPECT_EQ(hf.findNextTopic(0, false, &key, nullptr, nullptr, status), 2);
  EXPECT_FALSE(hf.namesLoaded());
}

TEST_F(HelpFileNames, SearchReportsATableLoadFailure) {
  FileBuilder b;
  b.topic("One", {0}).topic("Two", {0});
  const Bytes file = b.build();
  ASSERT_TRUE(open(Bytes(file.begin(), file.begin() + testing::sectionOffset(file, HWNAMES) + 1)));
  const std::string key = "One";
  uint16_t status = 0;
  EXPECT_EQ(hf.findNextTopic(0, false, &key, nullptr, nullptr, status), 0);
  EXPECT_EQ(status, ECDISKREAD);
}

TEST(DefaultTopicMatch, CaseInsensitiveEquality) {
  struct Row {
    const char* name;
    const char* key;
    bool match;
  };
  for (Row r : {Row{"COPY", "copy", true}, Row{"Copy", "COPY", true}, Row{"copy", "copy ", false},
                Row{"copy", "cop", false}, Row{"\x84", "\x8E", true} /* a umlaut */, Row{"", "", true}}) {
    const std::string key = r.key;
    EXPECT_EQ(DEFAULTTOPICMATCH(r.name, &key, nullptr), r.match) << r.name << " / " << r.key;
  }
  // Only the first 255 characters of each side count.
  const std::string a = std::string(255, 'x') + "a";
  const std::string b = std::string(255, 'x') + "b";
  EXPECT_TRUE(DEFAULTTOPICMATCH(a, &b, nullptr));
  EXPECT_FALSE(DEFAULTTOPICMATCH(a, nullptr, nullptr));
}

}  // namespace
}  // namespace tavro
