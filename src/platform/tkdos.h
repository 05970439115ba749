#pragma once
// DOS services mapped onto Linux: drive letters exist only as remembered
// letters; files are opened read-only.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/tkroot.h"  // ECFILENOTFOUND, ECPATHNOTFOUND, ECACCESSDENIED

namespace tavro {

inline constexpr uint16_t ECDISKREAD = 100;
inline constexpr uint16_t ECNOTOPEN = 103;
inline constexpr uint16_t ECSEEKERROR = 25;
inline constexpr uint16_t ECREADFAULT = 30;

// The longest file name, directory included, that the program holds.
inline constexpr std::size_t kMaxPathLength = 79;

char DEFAULTDRIVE();
void SELECTDRIVE(char drive);
uint16_t DOSVERSION();  // major in the high byte

// Looks for a file: the name as given, then the program's directory, then each
// directory of PATH, then the installed data directory. On success `found`
// holds the name to open. Names longer than kMaxPathLength are not found.
bool EXISTONPATH(const std::string& name, std::string& found);
void setProgramDirectory(const std::string& dir);
void setDataDirectory(const std::string& dir);

// A file opened for reading in units of one byte.
class DosFile {
 public:
  DosFile() = default;
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;
  ~DosFile() { close(); }

  uint16_t open(const std::string& name);  // 0, or 2/3/5 and the like
  uint16_t seek(uint32_t offset);          // 0, ECNOTOPEN or ECSEEKERROR
  // Reads exactly n bytes: 0, ECDISKREAD when the file ends first, ECNOTOPEN.
  uint16_t read(void* buffer, std::size_t n);
  uint16_t close();
  bool isOpen() const { return file_ != nullptr; }

 private:
  std::FILE* file_ = nullptr;
};

}  // namespace tavro
