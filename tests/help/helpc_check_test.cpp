// The compiler's --check lint, --info summary and --decompile of files it
// did not write.

#include <gtest/gtest.h>

#include "helpfile_fixture.h"

namespace tavro {
namespace {

using testing::RunResult;
using testing::ScratchDir;

class HelpcCheck : public ::testing::Test {
 protected:
  RunResult check(const std::string& source, const std::string& options = "") {
    testing::writeText(dir.file("in.hyp"), source);
    return testing::runHelpc("--check " + options + " -o '" + dir.file("out.ovl") + "' '" +
                                 dir.file("in.hyp") + "'",
                             dir);
  }
  bool reports(const RunResult& r, const std::string& text) const {
    return r.err.find(text) != std::string::npos;
  }

  ScratchDir dir;
};

const std::string kLinked =
    "@width 20\n"
    "@start home\n"
    "@require 9\n"
    "@topic home\n@name Home\n@noindex\nSee {@next:next}.\n"
    "@topic next\n@name Next\n@noindex\nback {@home:home}\n"
    "@topic required 9\n@name Required\n@noindex\nr\n"
    "@topic listed\n@name Listed\nl\n"
    "@topic lost\n@name Lost\n@noindex\nnothing leads here, {@home:home} is a line over twenty\n"
    "@topic blank\n@name Blank\n";

TEST_F(HelpcCheck, ReportsUnreachableEmptyAndOverlongButWritesNothing) {
  const RunResult r = check(kLinked);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(reports(r, "in.hyp:19:1: warning: topic 'lost' cannot be reached")) << r.err;
  EXPECT_TRUE(reports(r, "in.hyp:23:1: warning: topic 'blank' has no text")) << r.err;
  EXPECT_TRUE(reports(r, "in.hyp:22: warning: line shows 46")) << r.err;
  // Reached: from @start and through links, the @require number, the index.
  for (const char* id : {"'home'", "'next'", "'required'", "'listed'", "'blank'"}) {
    EXPECT_FALSE(reports(r, std::string("topic ") + id + " cannot be reached")) << id << "\n" << r.err;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.file("out.ovl")));
}

TEST_F(HelpcCheck, StrictTurnsFindingsIntoErrors) {
  const RunResult r = check(kLinked, "--strict");
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(reports(r, "error: topic 'lost' cannot be reached")) << r.err;
}

TEST_F(HelpcCheck, CompileErrorsComeFirst) {
  const RunResult r = check("@topic a\n@name A\n{@b:dangling}\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(reports(r, "in.hyp:3:3: error: no topic with id 'b'")) << r.err;
}

TEST_F(HelpcCheck, WithoutStartOnlyTheIndexAndRequiredCount) {
  const RunResult r = check("@topic a\n@name A\na {@b:b}\n@topic b\n@name B\n@noindex\nb\n@topic c\n@noindex\nc\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(reports(r, "warning: no @start")) << r.err;
  EXPECT_TRUE(reports(r, "topic 'c' cannot be reached")) << r.err;
  EXPECT_FALSE(reports(r, "topic 'b' cannot be reached")) << r.err;
}

TEST_F(HelpcCheck, InfoSummarisesAFile) {
  testing::writeBytes(dir.file("ex.ovl"), testing::exampleFile());
  const RunResult r = testing::runHelpc("--info '" + dir.file("ex.ovl") + "'", dir);
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* line : {"file size     55 bytes", "HIGHESTTOPIC  2", "BIGGESTTOPIC  4", "WINDOWWIDTH   40",
                           "XLATETABLE    20 41 0D 00 00", "     1       1       2  50.0%  -I     A",
                           "1 bytes packed from 2 bytes of text (50.0%)"}) {
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  }
}

TEST_F(HelpcCheck, InfoAndDecompileRefuseBrokenFiles) {
  testing::Bytes broken = testing::exampleFile();
  broken[0] = 'X';
  testing::writeBytes(dir.file("bad.ovl"), broken);
  RunResult r = testing::runHelpc("--info '" + dir.file("bad.ovl") + "'", dir);
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(reports(r, "bad.ovl: error: wrong signature")) << r.err;
  broken = testing::exampleFile();
  broken.pop_back();
  testing::writeBytes(dir.file("cut.ovl"), broken);
  r = testing::runHelpc("--decompile '" + dir.file("cut.ovl") + "'", dir);
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(reports(r, "text of topic 1 lies outside")) << r.err;
}

TEST_F(HelpcCheck, DecompileSaysWhenTheSourceCannotReproduceAFile) {
  // Topic 1's text given a stray byte after its end marker, as no source can.
  testing::Bytes file = testing::exampleFile();
  file.back() = 0x21;  // codes 1 and 2: 0x41 0x0D, no end marker
  testing::writeBytes(dir.file("odd.ovl"), file);
  const RunResult r = testing::runHelpc("--decompile '" + dir.file("odd.ovl") + "'", dir);
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(reports(r, "does not compile to the same bytes")) << r.err;
  EXPECT_NE(r.out.find("@topic a 1"), std::string::npos) << r.out;
}

TEST_F(HelpcCheck, DocumentedExampleIsClean) {
  const std::string doc = testing::readText(TAVRO_SOURCE_DIR "/docs/help-source.md");
  const std::size_t open = doc.find("```\n");
  ASSERT_NE(open, std::string::npos);
  const std::size_t close = doc.find("```\n", open + 4);
  ASSERT_NE(close, std::string::npos);
  const RunResult r = check(doc.substr(open + 4, close - open - 4), "--strict");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
}

}  // namespace
}  // namespace tavro
