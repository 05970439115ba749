// libFuzzer target: a help file made of the fuzzer's bytes is opened, every
// topic loaded, every name decoded both ways, and a search run. The reader
// must stay inside its blocks (the sanitizers watch) and keep the promises
// the window relies on (checked here).

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "help/helpfile.h"

namespace {

using tavro::HelpFile;

// Topics loaded per input: all of a small file, the first and last of a big one.
constexpr uint16_t kTopicsPerInput = 200;

int memoryFile() {
  static int fd = [] {
    int f = ::memfd_create("tavro-help-fuzz", 0);
    if (f < 0) std::abort();
    return f;
  }();
  return fd;
}

void require(bool ok) {
  if (!ok) __builtin_trap();
}

void checkLoadedText(const HelpFile& hf) {
  require(hf.textLength() <= hf.bufferSize());
  const std::size_t block = hf.bufferSize() + HelpFile::kTopicGuard;
  for (std::size_t i = hf.textLength(); i < block; ++i) require(hf.HWBUFP[i] == 0);
}

void exercise(HelpFile& hf) {
  const uint16_t highest = hf.highestTopic();
  std::string fromFile[kTopicsPerInput + 2];
  bool fileOk[kTopicsPerInput + 2] = {};
  auto topicAt = [&](uint16_t i) -> uint16_t {
    // 0, 1, 2, ... and the last topics, and one past the end.
    return highest <= kTopicsPerInput ? i : i < kTopicsPerInput / 2 ? i : highest - (kTopicsPerInput - i) + 1;
  };
  for (uint16_t i = 0; i < kTopicsPerInput + 2; ++i) {
    const uint16_t t = topicAt(i);
    if (hf.HWLOADTOPIC(t) == 0) checkLoadedText(hf);
    fileOk[i] = hf.HWGETTOPICNAME(t, fromFile[i]) == 0;
    require(fromFile[i].size() <= tavro::kMaxNameLength);
  }

  if (hf.HWLOADTOPICNAMES() == 0) {
    for (uint16_t i = 0; i < kTopicsPerInput + 2; ++i) {
      std::string fromTables;
      require(hf.HWGETTOPICNAME(topicAt(i), fromTables) == 0);
      if (fileOk[i]) require(fromTables == fromFile[i]);
    }
    for (uint16_t item = 0; item <= hf.pickTopics() && item < kTopicsPerInput; ++item) {
      (void)hf.loadedTopicName(hf.pickTopic(item));
    }
  }
  hf.HWFREETOPICNAMES();

  uint16_t status = 0;
  const std::string key = fromFile[1];
  const uint16_t found = hf.findNextTopic(highest / 2, true, &key, tavro::DEFAULTTOPICMATCH, nullptr, status);
  require(found <= highest);
  require(!hf.namesLoaded() || status != 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const int fd = memoryFile();
  if (::ftruncate(fd, 0) != 0) return 0;
  if (size > 0 && ::pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) return 0;

  HelpFile hf;
  if (hf.HWOPENHELP("/proc/self/fd/" + std::to_string(fd)) == 0 && hf.HWCHECKHEADER() == 0) {
    exercise(hf);
  }
  hf.release();
  require(hf.HWHDRP == nullptr && hf.HWBUFP == nullptr && hf.HWFILEP == nullptr);
  return 0;
}
