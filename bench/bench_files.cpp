#include "bench_files.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>

#include "help/decompress.h"
#include "help/helpfile.h"

namespace tavro::bench {

namespace {

std::string programDirectory() {
  char buf[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  std::string path(buf, static_cast<std::size_t>(n));
  return path.substr(0, path.rfind('/'));
}

// Length of a topic text up to and including its end mark; the two bytes
// after INDEXMARKER are data and may be zero.
std::size_t textEnd(const uint8_t* p, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    if (p[i] == INDEXMARKER) {
      i += 2;
    } else if (p[i] == SECTENDMARK) {
      return i + 1;
    }
  }
  return size;
}

// Visits each character and line end of a text; markers and topic bytes are
// passed over.
template <class Visit>
void walkText(const Bytes& text, Visit visit) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    uint8_t c = text[i];
    if (c == INDEXMARKER) {
      i += 2;
    } else if (c == SECTENDMARK) {
      visit(c);
      return;
    } else if (c == LINEBRKMARK || c == PAGEBRKMARK || (c > 5)) {
      visit(c);
    }
  }
}

int longestLine(const Bytes& text) {
  int best = 0, cur = 0;
  walkText(text, [&](uint8_t c) {
    if (c == SECTENDMARK || c == LINEBRKMARK || c == PAGEBRKMARK) {
      best = std::max(best, cur);
      cur = 0;
    } else {
      ++cur;
    }
  });
  return best;
}

// Prose for the stand-in topics: a fixed word list walked by a small
// congruential generator, with a highlight and a cross-reference now and then.
std::vector<BenchTopic> standInTopics() {
  static const char* const kWords[] = {
      "the",   "disk",   "file",  "command", "prompt", "drive", "directory", "you",
      "DOS",   "type",   "press", "Enter",   "name",   "copy",  "memory",    "and",
      "a",     "of",     "to",    "is",      "shows",  "each",  "program",   "screen",
  };
  constexpr int kCount = 230;
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7FFF;
  };
  std::vector<BenchTopic> topics(kCount);
  for (int t = 0; t < kCount; ++t) {
    BenchTopic& topic = topics[t];
    topic.name = "Topic " + std::to_string(t + 1);
    const int lines = 20 + static_cast<int>(next() % 40);
    for (int l = 0; l < lines; ++l) {
      std::string line;
      while (line.size() < 55) {
        std::string word = kWords[next() % std::size(kWords)];
        uint32_t r = next() % 16;
        if (!line.empty()) line += ' ';
        if (r == 0) {
          uint16_t target = static_cast<uint16_t>(1 + next() % kCount);
          line += '\x04';
          line += static_cast<char>(target & 0xFF);
          line += static_cast<char>(target >> 8);
          line += '\x05' + word + '\x05';
        } else if (r == 1) {
          line += '\x01' + word + '\x01';
        } else {
          line += word;
        }
      }
      topic.text.insert(topic.text.end(), line.begin(), line.end());
      topic.text.push_back(l + 1 < lines ? LINEBRKMARK : SECTENDMARK);
    }
  }
  return topics;
}

std::vector<BenchTopic> readShippedTopics(const std::string& path) {
  std::vector<BenchTopic> topics;
  HelpFile file;
  if (file.HWOPENHELP(path) != 0 || file.HWCHECKHEADER() != 0) return topics;
  for (uint16_t t = 1; t <= file.highestTopic(); ++t) {
    BenchTopic topic;
    if (file.HWGETTOPICNAME(t, topic.name) != 0) topic.name.clear();
    if (file.HWLOADTOPIC(t) == 0) {
      const uint8_t* p = file.text();
      topic.text.assign(p, p + textEnd(p, file.textLength()));
    }
    if (topic.text.empty()) topic.text.push_back(SECTENDMARK);
    topics.push_back(std::move(topic));
  }
  return topics;
}

struct TempFiles {
  std::vector<std::string> paths;
  ~TempFiles() {
    std::error_code ec;
    for (const std::string& p : paths) std::filesystem::remove(p, ec);
  }
};
TempFiles& tempFiles() {
  static TempFiles files;
  return files;
}

std::string base36(uint32_t v, int digits) {
  static const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string s(static_cast<std::size_t>(digits), '0');
  for (int i = digits - 1; i >= 0; --i) {
    s[static_cast<std::size_t>(i)] = kDigits[v % 36];
    v /= 36;
  }
  return s;
}

}  // namespace

const std::string& shippedHelpFile() {
  static const std::string path = [] {
    if (const char* env = std::getenv("TAVRO_HELP_FILE"); env && *env) {
      return std::filesystem::exists(env) ? std::string(env) : std::string();
    }
    std::string dir = programDirectory();
    for (const char* rel : {"/../TAVRO2.OVL", "/TAVRO2.OVL"}) {
      std::string p = dir + rel;
      if (std::filesystem::exists(p)) return std::filesystem::canonical(p).string();
    }
    return std::string();
  }();
  return path;
}

const std::vector<BenchTopic>& tutorialTopics() {
  static const std::vector<BenchTopic> topics = [] {
    std::vector<BenchTopic> t;
    if (!shippedHelpFile().empty()) t = readShippedTopics(shippedHelpFile());
    if (t.empty()) {
      std::fprintf(stderr, "note: no shipped help file found; using stand-in topics\n");
      t = standInTopics();
    }
    return t;
  }();
  return topics;
}

XLATEARRAY frequencyTable(const std::vector<BenchTopic>& topics) {
  std::array<uint64_t, 256> counts{};
  for (const BenchTopic& t : topics) {
    for (uint8_t b : t.text) ++counts[b];
  }
  std::array<int, 256> order;
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return counts[a] > counts[b]; });
  XLATEARRAY table{};
  for (int i = 0; i < 15; ++i) table[i] = static_cast<uint8_t>(order[i]);
  return table;
}

Bytes buildHelpFile(const std::vector<BenchTopic>& topics, uint8_t windowWidth) {
  const XLATEARRAY table = frequencyTable(topics);
  const auto highest = static_cast<uint16_t>(topics.size());

  Bytes nameIndex, names, pickIndex;
  std::vector<Bytes> packed(topics.size());
  std::size_t biggest = 4;
  int longestName = 0, longestPick = 0, maxLine = 0;
  uint16_t picks = 0;
  auto put16 = [](Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
  };
  for (std::size_t i = 0; i < topics.size(); ++i) {
    const BenchTopic& t = topics[i];
    if (t.name.empty()) {
      put16(nameIndex, NOTOPICNAME);
    } else {
      put16(nameIndex, static_cast<uint32_t>(names.size()));
      names.push_back(nameRecordControl(t.name.size(), true));
      for (char c : t.name) names.push_back(static_cast<uint8_t>(~static_cast<uint8_t>(c)));
      longestName = std::max<int>(longestName, static_cast<int>(t.name.size()));
      longestPick = longestName;
      put16(pickIndex, static_cast<uint32_t>(i + 1));
      ++picks;
    }
    packed[i] = compressTopic(t.text, table);
    biggest = std::max(biggest, leastInPlaceBuffer(t.text, table));
    maxLine = std::max(maxLine, longestLine(t.text));
  }

  HELPHEADER h;
  h.ID = HELPID;
  h.HIGHESTTOPIC = highest;
  h.BIGGESTTOPIC = static_cast<uint16_t>(biggest);
  h.PICKTOPICS = picks;
  h.SIZEOFNAMES = static_cast<uint16_t>(names.size());
  h.LONGESTNAME = static_cast<uint8_t>(longestName);
  h.LONGESTPICK = static_cast<uint8_t>(longestPick);
  h.WINDOWWIDTH = windowWidth;
  h.SCROLLING = 1;
  h.MAXLINELEN = static_cast<int16_t>(maxLine);
  h.XLATETABLE = table;

  Bytes out(kHelpHeaderSize);
  encodeHeader(h, out.data());
  out.insert(out.end(), nameIndex.begin(), nameIndex.end());
  out.insert(out.end(), names.begin(), names.end());
  out.insert(out.end(), pickIndex.begin(), pickIndex.end());
  uint32_t textOfs = static_cast<uint32_t>(out.size() + kIndexRecSize * highest);
  Bytes fileIndex(kIndexRecSize * highest);
  Bytes texts;
  for (std::size_t i = 0; i < topics.size(); ++i) {
    HELPINDEXREC r;
    r.START = static_cast<int32_t>(textOfs + texts.size());
    r.COMPLEN = static_cast<uint16_t>(packed[i].size());
    encodeIndexRec(r, fileIndex.data() + kIndexRecSize * i);
    texts.insert(texts.end(), packed[i].begin(), packed[i].end());
  }
  out.insert(out.end(), fileIndex.begin(), fileIndex.end());
  out.insert(out.end(), texts.begin(), texts.end());
  return out;
}

std::string writeTempFile(const Bytes& bytes, const std::string& tag) {
  std::string path = "/tmp/tb" + std::to_string(::getpid()) + "_" + tag + ".ovl";
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  tempFiles().paths.push_back(path);
  return path;
}

std::string largestFileName(uint16_t n) { return "T" + base36(n, 4); }

const std::string& largestHelpFile() {
  static const std::string path = [] {
    std::vector<BenchTopic> topics(kMaxHighestTopic);
    for (uint16_t n = 1; n <= kMaxHighestTopic; ++n) {
      BenchTopic& t = topics[n - 1];
      t.name = largestFileName(n);
      std::string line = "This is topic " + t.name + ".";
      t.text.assign(line.begin(), line.end());
      t.text.push_back(SECTENDMARK);
    }
    return writeTempFile(buildHelpFile(topics), "largest");
  }();
  return path;
}

std::size_t longestTopic(const std::vector<BenchTopic>& topics) {
  std::size_t best = 0;
  for (std::size_t i = 1; i < topics.size(); ++i) {
    if (countLines(topics[i].text) > countLines(topics[best].text)) best = i;
  }
  return best;
}

std::size_t richestInReferences(const std::vector<BenchTopic>& topics) {
  std::size_t best = 0;
  for (std::size_t i = 1; i < topics.size(); ++i) {
    if (countReferences(topics[i].text) > countReferences(topics[best].text)) best = i;
  }
  return best;
}

int countReferences(const Bytes& text) {
  int n = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == INDEXMARKER) {
      ++n;
      i += 2;
    } else if (text[i] == SECTENDMARK) {
      break;
    }
  }
  return n;
}

int countLines(const Bytes& text) {
  int n = 0;
  walkText(text, [&](uint8_t c) {
    if (c == SECTENDMARK || c == LINEBRKMARK || c == PAGEBRKMARK) ++n;
  });
  return n;
}

}  // namespace tavro::bench
