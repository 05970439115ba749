#pragma once
// Builds small help files for tests. Every text byte is stored as a literal
// escape (codes 15, low half, high half), which any reader must accept, so a
// test can put any byte sequence into a topic, markup included.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

namespace tavro::testsupport {

using Bytes = std::vector<uint8_t>;

inline Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

struct TopicSpec {
  uint16_t number = 0;
  std::string name;         // empty: the topic has no name
  bool searchable = true;
  bool hasText = true;      // false: START is -1
  Bytes text;               // decompressed text; must end with a zero byte
};

struct HelpFileSpec {
  std::vector<TopicSpec> topics;
  std::vector<uint16_t> index;  // topics listed in the index, in order
  uint16_t highestTopic = 0;    // 0: the highest number among the topics
  uint8_t windowWidth = 62;
  int16_t maxLineLen = -1;      // -1: the longest line of the texts
};

namespace detail {

inline void put16(Bytes& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v & 0xFF));
  b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
inline void put32(Bytes& b, uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}

inline Bytes compressLiterally(const Bytes& text) {
  std::vector<uint8_t> codes;
  for (uint8_t c : text) {
    codes.push_back(15);
    codes.push_back(c & 0x0F);
    codes.push_back(c >> 4);
  }
  if (codes.size() % 2) codes.push_back(0);  // a table code; lands after the end mark
  Bytes out;
  for (std::size_t i = 0; i < codes.size(); i += 2) {
    out.push_back(static_cast<uint8_t>(codes[i] | (codes[i + 1] << 4)));
  }
  return out;
}

// Characters of the longest line, markup and topic bytes not counted.
inline int longestLine(const Bytes& text) {
  int best = 0, cur = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    uint8_t c = text[i];
    if (c == 4) {
      i += 2;
    } else if (c == 0 || c == 12 || c == 13) {
      best = std::max(best, cur);
      cur = 0;
      if (c == 0) break;
    } else if (c != 1 && c != 2 && c != 3 && c != 5) {
      ++cur;
    }
  }
  return std::max(best, cur);
}

}  // namespace detail

inline Bytes buildHelpFile(const HelpFileSpec& spec) {
  using namespace detail;
  uint16_t highest = spec.highestTopic;
  for (const TopicSpec& t : spec.topics) highest = std::max(highest, t.number);

  std::vector<const TopicSpec*> byNumber(highest + 1u, nullptr);
  for (const TopicSpec& t : spec.topics) byNumber[t.number] = &t;

  Bytes nameIndex, names;
  int longestName = 0, longestPick = 0, maxLine = 0;
  uint32_t biggest = 4;
  std::vector<Bytes> packed(highest + 1u);
  for (uint16_t n = 1; n <= highest; ++n) {
    const TopicSpec* t = byNumber[n];
    if (!t || t->name.empty()) {
      put16(nameIndex, 0xFFFF);
    } else {
      put16(nameIndex, static_cast<uint32_t>(names.size()));
      uint8_t control = static_cast<uint8_t>(t->name.size() | (t->searchable ? 0 : 0x80));
      names.push_back(static_cast<uint8_t>(~control));
      for (char c : t->name) names.push_back(static_cast<uint8_t>(~static_cast<uint8_t>(c)));
      longestName = std::max<int>(longestName, static_cast<int>(t->name.size()));
    }
    if (t && t->hasText) {
      packed[n] = compressLiterally(t->text);
      biggest = std::max<uint32_t>(biggest, static_cast<uint32_t>(packed[n].size() + t->text.size() + 2));
      maxLine = std::max(maxLine, longestLine(t->text));
    }
  }
  for (uint16_t n : spec.index) {
    if (n <= highest && byNumber[n]) {
      longestPick = std::max<int>(longestPick, static_cast<int>(byNumber[n]->name.size()));
    }
  }

  Bytes out = {'O', 'P', 'H', '1'};
  put16(out, highest);
  put16(out, biggest);
  put16(out, static_cast<uint32_t>(spec.index.size()));
  put16(out, static_cast<uint32_t>(names.size()));
  out.push_back(static_cast<uint8_t>(longestName));
  out.push_back(static_cast<uint8_t>(longestPick));
  out.push_back(spec.windowWidth);
  out.push_back(1);
  put16(out, static_cast<uint16_t>(spec.maxLineLen >= 0 ? spec.maxLineLen : maxLine));
  out.push_back(0x20);
  out.insert(out.end(), 15, 0);

  out.insert(out.end(), nameIndex.begin(), nameIndex.end());
  out.insert(out.end(), names.begin(), names.end());
  for (uint16_t n : spec.index) put16(out, n);
  uint32_t textStart = static_cast<uint32_t>(out.size()) + 6u * highest;
  Bytes fileIndex, texts;
  for (uint16_t n = 1; n <= highest; ++n) {
    if (packed[n].empty()) {
      put32(fileIndex, 0xFFFFFFFFu);
      put16(fileIndex, 0);
    } else {
      put32(fileIndex, textStart + static_cast<uint32_t>(texts.size()));
      put16(fileIndex, static_cast<uint32_t>(packed[n].size()));
      texts.insert(texts.end(), packed[n].begin(), packed[n].end());
    }
  }
  out.insert(out.end(), fileIndex.begin(), fileIndex.end());
  out.insert(out.end(), texts.begin(), texts.end());
  return out;
}

// Writes the file into the temporary directory and returns its path, kept
// short because the program holds file names of at most 79 characters.
inline std::string writeHelpFile(const HelpFileSpec& spec) {
  static int counter = 0;
  std::string name = "hw" + std::to_string(getpid()) + "_" + std::to_string(++counter) + ".ovl";
  std::filesystem::path path = std::filesystem::path(::testing::TempDir()) / name;
  Bytes bytes = buildHelpFile(spec);
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path.string();
}

}  // namespace tavro::testsupport
