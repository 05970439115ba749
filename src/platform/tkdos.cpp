#include "platform/tkdos.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace tavro {

namespace {

char currentDrive = 'C';
std::string programDirectory;
std::string dataDirectory;

bool isReadableFile(const std::string& path) {
  struct stat st {};
  return path.size() <= kMaxPathLength && ::stat(path.c_str(), &st) == 0 &&
         S_ISREG(st.st_mode) && ::access(path.c_str(), R_OK) == 0;
}

std::string joinPath(std::string_view dir, std::string_view name) {
  std::string out;
  out.reserve(dir.size() + name.size() + 2);
  out.append(dir.empty() ? std::string_view(".") : dir);
  if (out.back() != '/') out.push_back('/');
  out.append(name);
  return out;
}

}  // namespace

char DEFAULTDRIVE() { return currentDrive; }

void SELECTDRIVE(char drive) {
  if (drive >= 'a' && drive <= 'z') drive = static_cast<char>(drive - 'a' + 'A');
  if (drive >= 'A' && drive <= 'Z') currentDrive = drive;
}

uint16_t DOSVERSION() { return 0x0616; }

void setProgramDirectory(const std::string& dir) { programDirectory = dir; }

void setDataDirectory(const std::string& dir) { dataDirectory = dir; }

bool EXISTONPATH(const std::string& name, std::string& found) {
  if (name.empty() || name.size() > kMaxPathLength) return false;
  auto accept = [&](const std::string& candidate) {
    if (!isReadableFile(candidate)) return false;
    found = candidate;
    return true;
  };
  if (accept(name)) return true;
  // A name with a directory in it names one place only.
  if (name.find('/') != std::string::npos) return false;
  if (!programDirectory.empty() && accept(joinPath(programDirectory, name))) return true;
  if (const char* path = std::getenv("PATH")) {
    std::string_view rest(path);
    while (true) {
      std::size_t colon = rest.find(':');
      std::string_view dir = rest.substr(0, colon);
      if (!dir.empty() && accept(joinPath(dir, name))) return true;
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  return !dataDirectory.empty() && accept(joinPath(dataDirectory, name));
}

uint16_t DosFile::open(const std::string& name) {
  close();
  std::FILE* f = std::fopen(name.c_str(), "rb");
  if (f == nullptr) {
    switch (errno) {
      case ENOENT: return ECFILENOTFOUND;
      case ENOTDIR: return ECPATHNOTFOUND;
      default: return ECACCESSDENIED;
    }
  }
  struct stat st {};
  if (::fstat(::fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
    std::fclose(f);
    return ECACCESSDENIED;
  }
  file_ = f;
  return 0;
}

uint16_t DosFile::seek(uint32_t offset) {
  if (file_ == nullptr) return ECNOTOPEN;
  return std::fseek(file_, static_cast<long>(offset), SEEK_SET) == 0 ? 0 : ECSEEKERROR;
}

uint16_t DosFile::read(void* buffer, std::size_t n) {
  if (file_ == nullptr) return ECNOTOPEN;
  if (n == 0) return 0;
  std::size_t got = std::fread(buffer, 1, n, file_);
  if (got == n) return 0;
  return std::ferror(file_) ? ECREADFAULT : ECDISKREAD;
}

uint16_t DosFile::close() {
  if (file_ == nullptr) return ECNOTOPEN;
  int rc = std::fclose(file_);
  file_ = nullptr;
  return rc == 0 ? 0 : ECACCESSDENIED;
}

}  // namespace tavro
