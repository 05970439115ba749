#pragma once
// The hypertext source as read from the .hyp files: topics with their names,
// flags and lines already turned into topic text bytes, and the file-level
// settings. Cross-reference targets are kept by name until the topics are
// numbered.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics.h"
#include "help/helpformat.h"

namespace tavro::helpc {

inline constexpr int kDefaultWidth = 62;

// A topic named in the source: an id, a decimal number, or "index".
struct TopicRef {
  std::string text;
  Location where;
};

struct XrefFixup {
  std::size_t offset;  // of the target's low byte in the line's bytes
  TopicRef target;
};

struct SourceLine {
  std::vector<uint8_t> bytes;  // characters and markup, without the line end
  std::vector<XrefFixup> xrefs;
  bool pageBreak = false;      // ends with a page break instead of a line break
  int columns = 0;             // screen columns of its widest window line
  Location where;
};

struct SourceTopic {
  std::string id;
  Location where;
  uint16_t pinned = 0;  // 0: numbered by the compiler
  bool hasName = false;
  std::string name;     // code page 437 bytes
  Location nameWhere;
  bool noSearch = false;
  bool noIndex = false;
  std::vector<SourceLine> lines;
  uint16_t number = 0;  // set when the topics are numbered
};

struct SourceSet {
  int width = kDefaultWidth;
  std::optional<Location> widthWhere;
  std::optional<TopicRef> start;
  std::vector<std::pair<uint16_t, Location>> required;
  std::optional<std::vector<TopicRef>> indexOrder;  // @index: the index, in order
  Location indexWhere;
  std::optional<XLATEARRAY> xlate;                  // @xlate: the table as given
  Location xlateWhere;
  uint16_t buffer = 0;                              // @buffer: 0 when not given
  Location bufferWhere;
  std::vector<SourceTopic> topics;
};

// Reads one source file into set; files are read one after another into the
// same set. Problems go to diags; the set stays usable for further files.
void parseSource(const std::string& fileName, std::string_view text, SourceSet& set,
                 Diagnostics& diags);

bool isTopicId(std::string_view s);
// UTF-8 to code points; false at the first malformed sequence (its index in
// badAt).
bool decodeUtf8(std::string_view s, std::u32string& out, std::size_t& badAt);

}  // namespace tavro::helpc
