#pragma once
// From parsed sources to a help file image: numbering, cross-reference
// resolution, the topic index, the translation table, compression and the
// file layout.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "diagnostics.h"
#include "help/helpformat.h"
#include "source.h"

namespace tavro::helpc {

struct CompileOptions {
  bool strict = false;  // warnings count as errors
};

// Topics numbered and every name in the source resolved.
struct ResolvedSet {
  std::map<std::string, std::size_t> byId;        // id -> index into topics
  std::map<uint16_t, std::size_t> byNumber;       // number -> index into topics
  std::vector<uint16_t> numbers;                  // per topic, its number
  uint16_t highest = 0;
  std::vector<std::vector<uint16_t>> targets;     // per topic, its cross-reference targets
  std::vector<uint16_t> index;                    // the topic index, in display order
  uint16_t start = 0;                             // 0 when no @start
};

// Numbers the topics (pinned ones first, the rest the lowest free numbers in
// source order), writes the cross-reference numbers into the line bytes and
// builds the topic index. False when an error was reported.
bool resolveSources(SourceSet& set, ResolvedSet& resolved, Diagnostics& diags);

// The text bytes of a topic: its lines, each ended by a line or page break,
// the last by SECTENDMARK; empty when the topic has no lines.
std::vector<uint8_t> topicText(const SourceTopic& topic);

// The 15 bytes that occur most often in texts (ties to the lower byte
// value); unused entries and entry 15 are 0.
XLATEARRAY chooseTable(const std::vector<std::vector<uint8_t>>& texts);

// Builds the file image from a resolved set. False when an error was reported.
bool buildImage(const SourceSet& set, const ResolvedSet& resolved, const CompileOptions& options,
                Diagnostics& diags, std::vector<uint8_t>& image);

// Reads, parses, resolves and builds files (compiled in name order).
bool compileFiles(std::vector<std::string> files, const CompileOptions& options,
                  Diagnostics& diags, std::vector<uint8_t>& image);
// The same from texts already in memory: (file name, contents) pairs.
bool compileTexts(std::vector<std::pair<std::string, std::string>> sources,
                  const CompileOptions& options, Diagnostics& diags, std::vector<uint8_t>& image);

// Reads files in name order into set.
bool readSources(std::vector<std::string> files, SourceSet& set, Diagnostics& diags);

}  // namespace tavro::helpc
