#pragma once
// Help files for the benchmarks: the shipped tutorial file, and files built
// here with the real topic codec (a table of the 15 most frequent bytes), so
// that the reader decodes what a real file holds.

#include <cstdint>
#include <string>
#include <vector>

#include "help/helpformat.h"

namespace tavro::bench {

using Bytes = std::vector<uint8_t>;

struct BenchTopic {
  std::string name;  // empty: no name
  Bytes text;        // decompressed text, ending with SECTENDMARK
};

// The shipped help file: $TAVRO_HELP_FILE, else TAVRO2.OVL in the build
// directory above this program. Empty when neither exists.
const std::string& shippedHelpFile();

// Every topic of the shipped file (topic t at t - 1), names included. When
// the file is missing, a stand-in set of 230 topics of prose with highlights
// and cross-references, so the benchmarks still run.
const std::vector<BenchTopic>& tutorialTopics();

// The 15 byte values that occur most often in the texts, by falling count.
XLATEARRAY frequencyTable(const std::vector<BenchTopic>& topics);

// A complete help file: topics numbered from 1, every named topic searchable
// and listed in the index in number order.
Bytes buildHelpFile(const std::vector<BenchTopic>& topics, uint8_t windowWidth = 62);

// Writes bytes to a short temporary name (the reader holds names of at most
// 79 characters) and returns it; the file is removed when the program ends.
std::string writeTempFile(const Bytes& bytes, const std::string& tag);

// The largest number of topics a help file can hold, each with a five-letter
// name (the names section is then exactly full) and a one-line text; every
// topic is in the index.
const std::string& largestHelpFile();
// Name of topic n (1-based) in largestHelpFile().
std::string largestFileName(uint16_t n);

// Index of the topic with the longest text (0-based).
std::size_t longestTopic(const std::vector<BenchTopic>& topics);
// Index of the topic with the most cross-references (0-based).
std::size_t richestInReferences(const std::vector<BenchTopic>& topics);
// Cross-references in one topic text.
int countReferences(const Bytes& text);
// Lines in one topic text.
int countLines(const Bytes& text);

}  // namespace tavro::bench
