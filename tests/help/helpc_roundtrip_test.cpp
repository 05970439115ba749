// Random sources, compiled, read back, decompiled and compiled again.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>

#include "help/helpfile.h"
#include "helpfile_fixture.h"
#include "platform/tkstring.h"

namespace tavro {
namespace {

using testing::Bytes;
using testing::RunResult;
using testing::ScratchDir;

// What a generated topic must turn into.
struct ModelTopic {
  std::string id;
  uint16_t pinned = 0;
  uint16_t number = 0;
  bool named = false;
  std::string name;  // code page 437 bytes
  bool searchable = true;
  bool inIndex = true;
  std::vector<Bytes> lines;
  std::vector<bool> pageAfter;
};

struct Generated {
  std::vector<std::pair<std::string, std::string>> files;  // name, text
  std::vector<ModelTopic> topics;                           // source order
  std::vector<uint16_t> index;
};

struct Glyph {
  const char* utf8;
  uint8_t byte;
};
const Glyph kGlyphs[] = {{"é", 0x82}, {"─", 0xC4}, {"░", 0xB0}, {"↑", 0x18}, {"•", 0x07},
                         {"ß", 0xE1}, {"½", 0xAB}, {"⌂", 0x7F}, {"☼", 0x0F}, {"♠", 0x06},
                         {"Ä", 0x8E}, {"╬", 0xCE}, {"·", 0xFA}, {"→", 0x1A}};

class SourceGenerator {
 public:
  explicit SourceGenerator(uint32_t seed) : rng_(seed) {}

  Generated make();

 private:
  int pick(int n) { return static_cast<int>(rng_() % static_cast<uint32_t>(n)); }
  bool chance(int percent) { return pick(100) < percent; }
  std::string hex(uint8_t b) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\x%02X", b);
    return buf;
  }
  // One character of text or name: appends its source and its byte.
  void character(std::string& src, Bytes& out, bool inName);
  std::string nameFor(ModelTopic& t);
  std::string line(ModelTopic& t, Bytes& out);
  void group(ModelTopic& t, std::string& src, Bytes& out, int depth);
  void feed(uint8_t b);

  std::mt19937 rng_;
  Generated g_;
  std::vector<uint8_t> open_;  // the reader's open toggles while the topic is read
};

void SourceGenerator::feed(uint8_t b) {
  if (!open_.empty() && open_.back() == b) {
    open_.pop_back();
  } else if (open_.size() < 4) {
    open_.push_back(b);
  }
}

void SourceGenerator::character(std::string& src, Bytes& out, bool inName) {
  const int kind = pick(20);
  if (kind < 11) {
    static constexpr char kPlain[] = "abcdefghijklmnopqrstuvwxyzABCDEF0123456789 .,:-()!?";
    const char c = kPlain[pick(sizeof kPlain - 1)];
    src.push_back(c);
    out.push_back(static_cast<uint8_t>(c));
  } else if (kind < 15) {
    const Glyph& gl = kGlyphs[pick(std::size(kGlyphs))];
    src += gl.utf8;
    out.push_back(gl.byte);
  } else if (kind < 17) {
    const char* esc[] = {"\\{", "\\}", "\\\\", "\\@", "\\;"};
    const int e = pick(5);
    src += esc[e];
    out.push_back(static_cast<uint8_t>(esc[e][1]));
  } else if (inName && kind < 18) {
    const char c = "{}@;"[pick(4)];
    src.push_back(c);
    out.push_back(static_cast<uint8_t>(c));
  } else {
    // Any byte that is neither a toggle nor INDEXMARKER (those would change
    // the markup the reader sees).
    uint8_t b;
    do {
      b = static_cast<uint8_t>(rng_());
    } while (!inName && (b <= XREFTOGGLE));
    src += hex(b);
    out.push_back(b);
  }
}

std::string SourceGenerator::nameFor(ModelTopic& t) {
  std::string src;
  Bytes bytes;
  const int len = chance(5) ? 127 : pick(18);
  for (int i = 0; i < len; ++i) character(src, bytes, true);
  t.name.assign(bytes.begin(), bytes.end());
  return src;
}

void SourceGenerator::group(ModelTopic& t, std::string& src, Bytes& out, int depth) {
  const int n = 1 + pick(4);
  for (int i = 0; i < n; ++i) {
    const int what = pick(10);
    const uint8_t marker = what < 2 ? ATTR1TOGGLE : what < 3 ? ATTR2TOGGLE : what < 4 ? ATTR3TOGGLE : what < 5 ? XREFTOGGLE : 0;
    const bool canOpen = marker != 0 && depth < 3 && open_.size() < 4 && (open_.empty() || open_.back() != marker);
    if (!canOpen) {
      character(src, out, false);
      continue;
    }
    if (marker == XREFTOGGLE) {
      const int target = pick(static_cast<int>(g_.topics.size()) + 1);
      uint16_t number = 0;
      if (target == 0) {
        src += "{@index:";
      } else {
        const ModelTopic& to = g_.topics[target - 1];
        number = to.number;
        src += "{@" + (chance(30) ? std::to_string(to.number) : to.id) + ":";
      }
      out.insert(out.end(), {INDEXMARKER, static_cast<uint8_t>(number), static_cast<uint8_t>(number >> 8), XREFTOGGLE});
      feed(XREFTOGGLE);
      const char c = static_cast<char>('a' + pick(26));  // the visible text is never empty
      src.push_back(c);
      out.push_back(static_cast<uint8_t>(c));
    } else {
      src += std::string("{") + static_cast<char>('a' + marker - 1) + ":";
      out.push_back(marker);
      feed(marker);
    }
    if (chance(60)) group(t, src, out, depth + 1);
    src += "}";
    out.push_back(marker);
    feed(marker);
  }
}

std::string SourceGenerator::line(ModelTopic& t, Bytes& out) {
  std::string src;
  if (chance(15)) return src;  // blank
  if (chance(8)) {
    src += chance(50) ? "\\@" : "\\;;";
    out.push_back('@');
    if (src == "\\;;") {
      out.back() = ';';
      out.push_back(';');
    }
  }
  // A raw toggle outside every group now and then: the reader's state
  // carries it into later lines.
  if (chance(5)) {
    const uint8_t b = static_cast<uint8_t>(ATTR1TOGGLE + pick(3));
    src += hex(b);
    out.push_back(b);
    feed(b);
  }
  group(t, src, out, 0);
  return src;
}

Generated SourceGenerator::make() {
  g_ = Generated{};
  const int count = 1 + pick(30);
  std::set<uint16_t> used;
  for (int i = 0; i < count; ++i) {
    ModelTopic t;
    t.id = "t" + std::to_string(i) + (chance(50) ? "-x" : "");
    if (chance(30)) {
      uint16_t n;
      do {
        n = static_cast<uint16_t>(1 + pick(80));
      } while (used.count(n));
      used.insert(n);
      t.pinned = t.number = n;
    }
    g_.topics.push_back(std::move(t));
  }
  uint16_t next = 1;
  for (ModelTopic& t : g_.topics) {
    if (t.pinned) continue;
    while (used.count(next)) ++next;
    used.insert(next);
    t.number = next;
  }

  const int fileCount = 1 + pick(3);
  std::vector<std::string> texts(static_cast<std::size_t>(fileCount));
  const int width = 30 + pick(50);
  texts[0] = ";; generated\n@width " + std::to_string(width) + "\n";
  for (std::size_t i = 0; i < g_.topics.size(); ++i) {
    ModelTopic& t = g_.topics[i];
    std::string& src = texts[std::min<std::size_t>(static_cast<std::size_t>(fileCount) - 1,
                                                   i * static_cast<std::size_t>(fileCount) / g_.topics.size())];
    src += "@topic " + t.id + (t.pinned ? " " + std::to_string(t.pinned) : "") + "\n";
    t.named = chance(85);
    if (t.named) src += "@name " + nameFor(t) + "\n";
    if (t.named && chance(20)) {
      src += "@nosearch\n";
      t.searchable = false;
    }
    if (!t.named || chance(15)) {
      src += "@noindex\n";
      t.inIndex = false;
    }
    open_.clear();
    const int lines = pick(9);
    for (int l = 0; l < lines; ++l) {
      if (chance(10)) src += ";; a comment line\n";
      Bytes bytes;
      src += line(t, bytes) + "\n";
      t.lines.push_back(bytes);
      t.pageAfter.push_back(false);
      if (chance(10)) {
        src += "@page\n";
        t.pageAfter.back() = true;
      }
    }
    while (!t.lines.empty() && t.lines.back().empty()) {
      t.lines.pop_back();
      t.pageAfter.pop_back();
    }
    if (chance(10)) src += "\n\n";
  }

  std::vector<uint16_t> eligible;
  for (const ModelTopic& t : g_.topics) {
    if (t.inIndex) eligible.push_back(t.number);
  }
  if (chance(25)) {
    std::shuffle(eligible.begin(), eligible.end(), rng_);
    eligible.resize(eligible.size() / 2);
    std::string directive = "@index";
    for (uint16_t n : eligible) {
      for (const ModelTopic& t : g_.topics) {
        if (t.number == n) directive += " " + t.id;
      }
    }
    texts[0] = directive + "\n" + texts[0];
    g_.index = eligible;
  } else {
    auto nameOf = [&](uint16_t n) {
      for (const ModelTopic& t : g_.topics) {
        if (t.number == n) return t.name;
      }
      return std::string();
    };
    std::sort(eligible.begin(), eligible.end());
    std::stable_sort(eligible.begin(), eligible.end(), [&](uint16_t a, uint16_t b) {
      return COMPUCSTRING(nameOf(a), nameOf(b)) == CompareResult::Less;
    });
    g_.index = eligible;
  }
  for (int f = 0; f < fileCount; ++f) g_.files.emplace_back(std::string(1, static_cast<char>('a' + f)) + ".hyp", texts[static_cast<std::size_t>(f)]);
  return g_;
}

// The text the reader must find for a topic: its lines with their breaks,
// the last ended by SECTENDMARK.
Bytes expectedText(const ModelTopic& t) {
  Bytes out;
  for (std::size_t i = 0; i < t.lines.size(); ++i) {
    out.insert(out.end(), t.lines[i].begin(), t.lines[i].end());
    out.push_back(i + 1 == t.lines.size() ? SECTENDMARK : t.pageAfter[i] ? PAGEBRKMARK : LINEBRKMARK);
  }
  return out;
}

class HelpcRoundTrip : public ::testing::Test {
 protected:
  // Compiles files into out; the status of the run.
  RunResult compile(const std::vector<std::pair<std::string, std::string>>& files, const std::string& out) {
    std::string args = "-o '" + dir.file(out) + "'";
    for (const auto& [name, text] : files) {
      testing::writeText(dir.file(name), text);
      args += " '" + dir.file(name) + "'";
    }
    return testing::runHelpc(args, dir);
  }

  void expectReadsAsGenerated(const Generated& g, const std::string& path) {
    HelpFile hf;
    ASSERT_EQ(hf.HWOPENHELP(path), 0);
    ASSERT_EQ(hf.HWCHECKHEADER(), 0);
    uint16_t highest = 0;
    for (const ModelTopic& t : g.topics) highest = std::max(highest, t.number);
    ASSERT_EQ(hf.highestTopic(), highest);
    for (const ModelTopic& t : g.topics) {
      SCOPED_TRACE(t.id);
      const Bytes want = expectedText(t);
      const uint16_t status = hf.HWLOADTOPIC(t.number);
      if (want.empty()) {
        EXPECT_EQ(status, EPNONFATAL + ECNOHELPFORTOPIC);
      } else {
        ASSERT_EQ(status, 0);
        Bytes got(hf.HWBUFP, hf.HWBUFP + hf.textLength());
        ASSERT_GE(got.size(), want.size());
        EXPECT_LE(got.size(), want.size() + 1) << "at most the pad byte follows";
        got.resize(want.size());
        EXPECT_EQ(got, want);
      }
      std::string name = "?";
      ASSERT_EQ(hf.HWGETTOPICNAME(t.number, name), 0);
      EXPECT_EQ(name, t.named ? t.name : std::string());
    }
    ASSERT_EQ(hf.HWLOADTOPICNAMES(), 0);
    std::vector<uint16_t> index;
    for (uint16_t i = 1; i <= hf.pickTopics(); ++i) index.push_back(hf.pickTopic(i));
    EXPECT_EQ(index, g.index);
    for (const ModelTopic& t : g.topics) {
      const uint16_t ofs = hf.nameOffset(t.number);
      ASSERT_EQ(ofs != NOTOPICNAME, t.named);
      if (t.named) {
        EXPECT_EQ(nameRecordSearchable(hf.HWNAMP[ofs]), t.searchable);
      }
    }
  }

  ScratchDir dir;
};

TEST_F(HelpcRoundTrip, RandomSources) {
  for (uint32_t seed = 1; seed <= 100; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const Generated g = SourceGenerator(seed).make();
    RunResult r = compile(g.files, "first.ovl");
    ASSERT_EQ(r.status, 0) << r.err << "\n" << g.files[0].second;
    expectReadsAsGenerated(g, dir.file("first.ovl"));

    r = testing::runHelpc("--decompile '" + dir.file("first.ovl") + "' -o '" + dir.file("back.hyp") + "'", dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "") << "the decompiler's own check";
    r = compile({{"back.hyp", testing::readText(dir.file("back.hyp"))}}, "second.ovl");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(testing::readBytes(dir.file("second.ovl")), testing::readBytes(dir.file("first.ovl")));
  }
}

TEST_F(HelpcRoundTrip, TutorialContent) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& entry : std::filesystem::directory_iterator(TAVRO_SOURCE_DIR "/content")) {
    if (entry.path().extension() == ".hyp") {
      files.emplace_back(entry.path().filename().string(), testing::readText(entry.path().string()));
    }
  }
  if (files.empty()) GTEST_SKIP() << "no tutorial content";
  RunResult r = compile(files, "first.ovl");
  ASSERT_EQ(r.status, 0) << r.err;
  r = testing::runHelpc("--decompile '" + dir.file("first.ovl") + "'", dir);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  r = compile({{"back.hyp", r.out}}, "second.ovl");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(testing::readBytes(dir.file("second.ovl")), testing::readBytes(dir.file("first.ovl")));
}

// ---- compression ----

// Total packed size of the texts with the best table of all: every choice of
// 15 of the byte values that occur (all of them when fewer occur), tried one
// by one. A value outside the table never makes a text shorter.
std::size_t bestPackedSize(const std::vector<Bytes>& texts) {
  std::set<uint8_t> values;
  for (const Bytes& t : texts) values.insert(t.begin(), t.end());
  const std::vector<uint8_t> v(values.begin(), values.end());
  std::size_t best = SIZE_MAX;
  const uint32_t subsets = 1u << v.size();
  for (uint32_t mask = 0; mask < subsets; ++mask) {
    if (static_cast<std::size_t>(__builtin_popcount(mask)) != std::min<std::size_t>(15, v.size())) continue;
    XLATEARRAY table{};
    // Unused entries repeat a chosen byte (or 0), so they give no code of their own.
    std::size_t k = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (mask & (1u << i)) table[k++] = v[i];
    }
    for (; k < 16; ++k) table[k] = k > 0 ? table[0] : 0;
    std::size_t total = 0;
    for (const Bytes& t : texts) total += (codeCount(t, table) + 1) / 2;
    best = std::min(best, total);
  }
  return best;
}

TEST_F(HelpcRoundTrip, PackedSizeIsTheLeastAnyTableAllows) {
  std::mt19937 rng(99);
  for (int round = 0; round < 12; ++round) {
    // Up to 18 distinct values with uneven counts, over two topics.
    const int alphabet = 15 + static_cast<int>(rng() % 4);
    std::string source = "@topic a\n@name A\n";
    std::vector<Bytes> texts(2);
    for (int topic = 0; topic < 2; ++topic) {
      if (topic == 1) source += "@topic b\n@name B\n";
      const int len = 5 + static_cast<int>(rng() % 60);
      for (int i = 0; i < len; ++i) {
        const int r = static_cast<int>(rng() % static_cast<uint32_t>(alphabet * alphabet));
        const char c = static_cast<char>('A' + static_cast<int>(std::sqrt(r)));
        source.push_back(c);
        texts[topic].push_back(static_cast<uint8_t>(c));
      }
      source += "\n";
      texts[topic].push_back(SECTENDMARK);
    }
    const Bytes file = testing::compileSource(source, dir);
    ASSERT_FALSE(file.empty());
    const uint32_t textStart = testing::sectionOffset(file, HWFILEINDEX) + 2 * kIndexRecSize;
    EXPECT_EQ(file.size() - textStart, bestPackedSize(texts)) << source;
  }
}

}  // namespace
}  // namespace tavro
