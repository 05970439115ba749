// The program's entry point: bring up the terminal, run the tutorial once,
// and end with exit code 0 whatever happened.

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

#include "platform/backend.h"
#include "platform/terminal/terminal_backend.h"
#include "platform/tkdos.h"
#include "shell/motor.h"

namespace {

std::string executableDirectory() {
  char buf[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  std::string path(buf, static_cast<std::size_t>(n));
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

int main() {
  std::string error;
  auto terminal = tavro::makeTerminalBackend(error);
  if (!terminal) {
    std::fprintf(stderr, "tavro2: %s\n", error.c_str());
    return 0;
  }
  tavro::setProgramDirectory(executableDirectory());
  tavro::setDataDirectory(TAVRO_DATA_DIR);
  tavro::setBackend(terminal.get());
  tavro::startProgram();
  tavro::RUNMOTOR();
  tavro::setBackend(nullptr);
  return 0;
}
