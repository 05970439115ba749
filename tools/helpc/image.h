#pragma once
// A help file read whole into memory, for the decompiler and the summary.
// Unlike the program's reader it checks everything and says what is wrong.

#include <cstdint>
#include <string>
#include <vector>

#include "help/helpformat.h"

namespace tavro::helpc {

struct ImageTopic {
  uint16_t number = 0;
  bool hasName = false;
  bool searchable = false;
  std::string name;              // code page 437 bytes
  HELPINDEXREC entry;
  std::vector<uint8_t> decoded;  // everything the codes give, pad byte included
};

struct HelpImage {
  HELPHEADER header;
  std::size_t fileSize = 0;
  std::vector<ImageTopic> topics;  // topic t at t - 1
  std::vector<uint16_t> index;
};

// False with a message in error when the file breaks a rule of the format.
bool readHelpImage(const std::vector<uint8_t>& bytes, HelpImage& image, std::string& error);
bool readFileBytes(const std::string& path, std::vector<uint8_t>& bytes);

}  // namespace tavro::helpc
