// The help compiler run as a program: what it writes and what it refuses.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "help/helpfile.h"
#include "helpfile_fixture.h"

namespace tavro {
namespace {

using testing::Bytes;
using testing::RunResult;
using testing::ScratchDir;

// Topic texts of a compiled file, as the reader decodes them.
std::map<uint16_t, Bytes> loadTexts(const std::string& path) {
  std::map<uint16_t, Bytes> texts;
  HelpFile hf;
  if (hf.HWOPENHELP(path) != 0 || hf.HWCHECKHEADER() != 0) {
    ADD_FAILURE() << "cannot open " << path;
    return texts;
  }
  for (uint16_t t = 1; t <= hf.highestTopic(); ++t) {
    if (hf.HWLOADTOPIC(t) == 0) texts[t] = Bytes(hf.HWBUFP, hf.HWBUFP + hf.textLength());
  }
  return texts;
}

class Helpc : public ::testing::Test {
 protected:
  Bytes compile(const std::string& source, const std::string& args = "") {
    return testing::compileSource(source, dir, args);
  }
  std::map<uint16_t, Bytes> texts() { return loadTexts(dir.file("out.ovl")); }
  HELPHEADER header(const Bytes& file) { return decodeHeader(file.data()); }

  ScratchDir dir;
};

TEST_F(Helpc, WritesTheExampleFileByteForByte) {
  const Bytes file = compile(
      "@width 40\n"
      "@xlate 20 41 0D 00\n"
      "@buffer 4\n"
      "@topic first 1\n"
      "@name A\n"
      "A\n"
      "@topic second 2\n"
      "@noindex\n");
  EXPECT_EQ(file, testing::exampleFile());
}

TEST_F(Helpc, TopicTextBytes) {
  compile(
      "@topic t\n"
      "@name T\n"
      "Go {@u:there} {a:A{b:B{c:C}}} \\{\\}\\\\ \\x41\\x00\n"
      "\n"
      "\\@at \\;;semi {@index:all} {@7:seven}\n"
      "@page\n"
      "last ─│┌\n"
      "\n"
      "\n"
      "@topic u 7\n"
      "@name U\n"
      "u\n");
  const std::map<uint16_t, Bytes> t = texts();
  ASSERT_EQ(t.count(1), 1u);
  Bytes expected;
  auto add = [&](std::initializer_list<uint8_t> b) { expected.insert(expected.end(), b); };
  auto str = [&](const std::string& s) { expected.insert(expected.end(), s.begin(), s.end()); };
  str("Go ");
  add({4, 7, 0, 5});
  str("there");
  add({5});
  str(" ");
  add({1, 'A', 2, 'B', 3, 'C', 3, 2, 1});
  str(" {}\\ A");
  add({0, 13, 13});
  str("@at ;;semi ");
  add({4, 0, 0, 5});
  str("all");
  add({5, ' ', 4, 7, 0, 5});
  str("seven");
  add({5, 12});
  str("last ");
  add({0xC4, 0xB3, 0xDA, 0x00});
  Bytes got = t.at(1);
  if (got.size() == expected.size() + 1) got.pop_back();  // the pad byte of an odd code count
  EXPECT_EQ(got, expected);
  EXPECT_EQ(t.at(7), (Bytes{'u', 0}));
}

TEST_F(Helpc, NumbersTopicsAndOrdersTheIndex) {
  // Files are taken in name order whatever the command line says.
  testing::writeText(dir.file("b.hyp"),
                     "@topic b-one\n@name beta\nb\n@topic b-two 2\n@name Alpha\nb\n@topic b-three\n@noindex\nb\n");
  testing::writeText(dir.file("a.hyp"), "@topic a-one\n@name gamma\na\n@topic a-two 4\n@name ALPHA\na\n");
  RunResult r = testing::runHelpc("-o '" + dir.file("out.ovl") + "' '" + dir.file("b.hyp") + "' '" +
                                      dir.file("a.hyp") + "'",
                                  dir);
  ASSERT_EQ(r.status, 0) << r.err;
  HelpFile hf;
  ASSERT_EQ(hf.HWOPENHELP(dir.file("out.ovl")), 0);
  ASSERT_EQ(hf.HWCHECKHEADER(), 0);
  ASSERT_EQ(hf.highestTopic(), 5);
  std::vector<std::string> names;
  for (uint16_t t = 1; t <= 5; ++t) {
    std::string n;
    ASSERT_EQ(hf.HWGETTOPICNAME(t, n), 0);
    names.push_back(n);
  }
  // a-one 1, b-two 2 (pinned), b-one 3, a-two 4 (pinned), b-three 5.
  EXPECT_EQ(names, (std::vector<std::string>{"gamma", "Alpha", "beta", "ALPHA", ""}));
  ASSERT_EQ(hf.HWLOADTOPICNAMES(), 0);
  std::vector<uint16_t> index;
  for (uint16_t i = 1; i <= hf.pickTopics(); ++i) index.push_back(hf.pickTopic(i));
  EXPECT_EQ(index, (std::vector<uint16_t>{2, 4, 3, 1})) << "case-insensitive, equal names by number";
}

TEST_F(Helpc, IndexOrderFromTheSource) {
  const Bytes file = compile(
      "@index zed alpha\n"
      "@topic alpha\n@name Alpha\na\n"
      "@topic zed\n@name Zed\nz\n"
      "@topic other\n@name Other\no\n");
  ASSERT_FALSE(file.empty());
  const HELPHEADER h = header(file);
  ASSERT_EQ(h.PICKTOPICS, 2);
  const uint32_t at = testing::sectionOffset(file, HWTOPICINDEX);
  EXPECT_EQ(getLE16(&file[at]), 2);
  EXPECT_EQ(getLE16(&file[at + 2]), 1);
  EXPECT_EQ(h.LONGESTPICK, 5);
  EXPECT_EQ(h.LONGESTNAME, 5);
}

TEST_F(Helpc, HeaderFields) {
  const Bytes file = compile(
      "@width 30\n"
      "@topic a\n@name A name of twenty-one!\n"
      "12345678901234567890123\n"          // 23 columns
      "{a:1234567890} {@b:x}   \n"         // 15 columns; markup takes none
      "@topic b\n@name Longer name, not in the index\n@noindex\nb\n");
  ASSERT_FALSE(file.empty());
  const HELPHEADER h = header(file);
  EXPECT_EQ(h.WINDOWWIDTH, 30);
  EXPECT_EQ(h.MAXLINELEN, 23);
  EXPECT_EQ(h.LONGESTNAME, 29);
  EXPECT_EQ(h.LONGESTPICK, 21);
  EXPECT_EQ(h.SCROLLING, 1);
  EXPECT_EQ(header(compile("@topic a\n@name A\nx\n")).WINDOWWIDTH, 62) << "the default width";
}

TEST_F(Helpc, TableHoldsTheMostFrequentBytes) {
  // Counts: 'e' 20, 'd' 19, ... 'a'-'q' 17 letters falling; SECTENDMARK 1.
  std::string line;
  for (int i = 0; i < 17; ++i) line += std::string(static_cast<std::size_t>(20 - i), static_cast<char>('e' + (i % 17)));
  const Bytes file = compile("@topic a\n@name A\n" + line + "\n");
  ASSERT_FALSE(file.empty());
  const XLATEARRAY table = header(file).XLATETABLE;
  for (int i = 0; i < 15; ++i) EXPECT_EQ(table[i], 'e' + i) << i;
  EXPECT_EQ(table[15], 0);

  // Equal counts: lower byte values first; unused entries stay 0.
  const XLATEARRAY few = header(compile("@topic a\n@name A\nbaab\n")).XLATETABLE;
  EXPECT_EQ(few[0], 'a');
  EXPECT_EQ(few[1], 'b');
  EXPECT_EQ(few[2], 0);  // SECTENDMARK, once
  EXPECT_EQ(std::count(few.begin(), few.end(), 0), 14);
}

TEST_F(Helpc, Utf8IsMappedToTheCodePage) {
  compile("@topic a\n@name Ä ░\n─│┌┐└┘├┤┬┴┼═║╔╗╚╝╠╣╦╩╬░▒▓█▀▄←→↑↓é·•\n");
  const Bytes expected = {0xC4, 0xB3, 0xDA, 0xBF, 0xC0, 0xD9, 0xC3, 0xB4, 0xC2, 0xC1, 0xC5, 0xCD,
                          0xBA, 0xC9, 0xBB, 0xC8, 0xBC, 0xCC, 0xB9, 0xCB, 0xCA, 0xCE, 0xB0, 0xB1,
                          0xB2, 0xDB, 0xDF, 0xDC, 0x1B, 0x1A, 0x18, 0x19, 0x82, 0xFA, 0x07, 0x00};
  Bytes got = texts().at(1);
  got.resize(expected.size());
  EXPECT_EQ(got, expected);
  HelpFile hf;
  ASSERT_EQ(hf.HWOPENHELP(dir.file("out.ovl")), 0);
  std::string name;
  ASSERT_EQ(hf.HWGETTOPICNAME(1, name), 0);
  EXPECT_EQ(name, "\x8E \xB0");
}

TEST_F(Helpc, BufferIsTheLeastTheTopicsNeed) {
  const std::string source = "@topic a\n@name A\nshort\n@topic b\n@name B\n" + std::string(300, 'x') +
                             "\n¿¿¿ a literal or three\n";
  const Bytes file = compile(source);
  ASSERT_FALSE(file.empty());
  const HELPHEADER h = header(file);
  std::size_t need = 0;
  for (uint16_t t = 1; t <= 2; ++t) {
    const HELPINDEXREC rec = decodeIndexRec(&file[testing::indexRecOffset(file, t)]);
    ASSERT_NE(rec.START, NOHELPAVAILABLE);
    // Every topic decodes in place in a buffer of BIGGESTTOPIC bytes, and
    // one of them not in a smaller one.
    Bytes packed(file.begin() + rec.START, file.begin() + rec.START + rec.COMPLEN);
    Bytes out(2 * packed.size() + 1);
    const std::size_t n = HWDECOMPRESS(rec.COMPLEN, packed.data(), out.data(), h.XLATETABLE, out.size());
    out.resize(n);
    Bytes text = out;
    if (text.size() >= 2 && text[text.size() - 2] == 0) text.pop_back();
    need = std::max(need, leastInPlaceBuffer(text, h.XLATETABLE));
  }
  EXPECT_EQ(h.BIGGESTTOPIC, need);
  EXPECT_EQ(texts().size(), 2u);
}

// ---- refusals ----

struct RefusalCase {
  const char* what;
  std::string source;
  const char* where;    // "line:column" expected in the message
  const char* message;  // part of the message
};
std::ostream& operator<<(std::ostream& os, const RefusalCase& c) { return os << c.what; }

class HelpcRefuses : public Helpc, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(HelpcRefuses, WithLocationAndNoOutput) {
  const RefusalCase& c = GetParam();
  testing::writeText(dir.file("in.hyp"), c.source);
  RunResult r = testing::runHelpc("-o '" + dir.file("out.ovl") + "' '" + dir.file("in.hyp") + "'", dir);
  EXPECT_NE(r.status, 0);
  EXPECT_FALSE(std::filesystem::exists(dir.file("out.ovl")));
  EXPECT_NE(r.err.find(dir.file("in.hyp") + ":" + c.where + ": error: "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
}

std::string fiveLevels() { return "@topic a\n@name A\n{a:{b:{c:{@a:x{a:y}}}}}\n"; }
std::string longName() { return "@topic a\n@name " + std::string(128, 'n') + "\nx\n"; }

INSTANTIATE_TEST_SUITE_P(
    Cases, HelpcRefuses,
    ::testing::Values(
        RefusalCase{"duplicate id", "@topic a\n@name A\nx\n@topic a\n@name B\ny\n", "4:1", "duplicate topic id"},
        RefusalCase{"duplicate number", "@topic a 3\n@name A\nx\n@topic b 3\n@name B\ny\n", "4:1", "given to two topics"},
        RefusalCase{"dangling id", "@topic a\n@name A\nsee {@nowhere:this}\n", "3:7", "no topic with id 'nowhere'"},
        RefusalCase{"dangling number", "@topic a\n@name A\nsee {@65:this}\n", "3:7", "no topic has number 65"},
        RefusalCase{"index topic without a name", "@topic a\n@name A\nx\n@topic b\ny\n", "4:1", "has no @name"},
        RefusalCase{"name over 127 bytes", longName(), "2:7", "name longer than 127"},
        RefusalCase{"five open levels", fiveLevels(), "3:15", "more than four highlight levels"},
        RefusalCase{"same highlight inside itself", "@topic a\n@name A\n{a:x{a:y}}\n", "3:5", "same kind"},
        RefusalCase{"empty cross-reference text", "@topic a\n@name A\n{@a:}\n", "3:1", "empty cross-reference"},
        RefusalCase{"cross-reference with only markup", "@topic a\n@name A\n{@a:{b:}}\n", "3:1", "empty cross-reference"},
        RefusalCase{"unclosed group", "@topic a\n@name A\nx {a:y\n", "3:3", "not closed"},
        RefusalCase{"stray brace", "@topic a\n@name A\nx}\n", "3:2", "closes no group"},
        RefusalCase{"tab", "@topic a\n@name A\nx\ty\n", "3:2", "tab character"},
        RefusalCase{"outside code page 437", "@topic a\n@name A\nx \u20AC\n", "3:3", "U+20AC"},
        RefusalCase{"glyph of a markup byte", "@topic a\n@name A\n\u263A\n", "3:1", "markup byte"},
        RefusalCase{"unknown directive", "@topic a\n@name A\n@title x\n", "3:1", "unknown directive"},
        RefusalCase{"name after text", "@topic a\nx\n@name A\n", "3:1", "before the topic's first text line"},
        RefusalCase{"bad id", "@topic Abc\n@name A\nx\n", "1:8", "bad topic id"},
        RefusalCase{"reserved id", "@topic index\n@name A\nx\n", "1:8", "bad topic id"},
        RefusalCase{"number out of range", "@topic a 10921\n@name A\nx\n", "1:10", "1 to 10920"},
        RefusalCase{"text before any topic", "hello\n@topic a\n@name A\nx\n", "1:1", "outside a topic"},
        RefusalCase{"unknown escape", "@topic a\n@name A\nx\\q\n", "3:2", "unknown escape"},
        RefusalCase{"required number missing", "@require 24\n@topic a\n@name A\nx\n", "1:10", "required topic 24"},
        RefusalCase{"start missing", "@start nope\n@topic a\n@name A\nx\n", "1:8", "no topic with id 'nope'"},
        RefusalCase{"buffer too small", "@buffer 2\n@topic a\n@name A\nxyz\n", "1:9", "smaller than"},
        RefusalCase{"data bytes cut by the line end", "@topic a\n@name A\nx\\x04\\x01\n", "3:9", "two data bytes"}),
    [](const auto& info) {
      std::string s = info.param.what;
      for (char& ch : s) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return s;
    });

TEST_F(Helpc, RefusesMoreThanTheLargestNumberOfTopics) {
  std::string source;
  for (int i = 0; i <= kMaxHighestTopic; ++i) source += "@topic t" + std::to_string(i) + "\n@noindex\n";
  testing::writeText(dir.file("in.hyp"), source);
  RunResult r = testing::runHelpc("-o '" + dir.file("out.ovl") + "' '" + dir.file("in.hyp") + "'", dir);
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("more than 10920 topics"), std::string::npos) << r.err.substr(0, 500);
  EXPECT_FALSE(std::filesystem::exists(dir.file("out.ovl")));

  // Exactly that many compile, and the file index is 65520 bytes.
  source.clear();
  for (int i = 1; i <= kMaxHighestTopic; ++i) {
    source += "@topic t" + std::to_string(i) + "\n@name T" + std::to_string(i) + "\n" + std::to_string(i) + "\n";
  }
  const Bytes file = compile(source);
  ASSERT_FALSE(file.empty());
  HelpFile hf;
  ASSERT_EQ(hf.HWOPENHELP(dir.file("out.ovl")), 0);
  ASSERT_EQ(hf.HWCHECKHEADER(), 0);
  uint32_t ofs;
  uint16_t size;
  hf.HWHELPFILEINFO(HWFILEINDEX, ofs, size);
  EXPECT_EQ(size, 65520);
  ASSERT_EQ(hf.HWLOADTOPIC(10920), 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(hf.HWBUFP)), "10920");
  uint16_t status;
  const std::string key = "t10919";
  EXPECT_EQ(hf.findNextTopic(0, false, &key, nullptr, nullptr, status), 10919);
}

TEST_F(Helpc, OverlongLineWarnsOrWithStrictFails) {
  const std::string source = "@width 10\n@topic a\n@name A\n12345678901\n";
  testing::writeText(dir.file("in.hyp"), source);
  const std::string files = " -o '" + dir.file("out.ovl") + "' '" + dir.file("in.hyp") + "'";
  RunResult r = testing::runHelpc(files, dir);
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find("in.hyp:4: warning: line shows 11 characters"), std::string::npos) << r.err;
  EXPECT_TRUE(std::filesystem::exists(dir.file("out.ovl")));
  std::filesystem::remove(dir.file("out.ovl"));
  r = testing::runHelpc("--strict" + files, dir);
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("in.hyp:4: error: line shows 11"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(dir.file("out.ovl")));
}

TEST_F(Helpc, UsageErrors) {
  for (const char* args : {"", "in.hyp", "--info", "--decompile a b", "--bogus x", "--check"}) {
    EXPECT_EQ(testing::runHelpc(args, dir).status, 2) << args;
  }
}

}  // namespace
}  // namespace tavro
