#include "platform/terminal/terminal_guard.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace tavro::terminal_guard {

namespace {

constexpr std::size_t kMaxBytes = 512;

struct Bytes {
  char data[kMaxBytes];
  std::size_t size = 0;
};

// Everything the handlers read is set before `armed` becomes 1.
volatile sig_atomic_t armed = 0;
int outputFd = -1;
termios foundModes{};
termios workingModes{};
Bytes leaveBytes;
Bytes enterBytes;
int resizePipe[2] = {-1, -1};

constexpr std::array<int, 3> kEndSignals = {SIGINT, SIGTERM, SIGHUP};
constexpr std::array<int, 6> kCrashSignals = {SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

struct sigaction previous[NSIG];
bool installed = false;

void copyBytes(Bytes& to, const std::string& from) {
  to.size = from.size() < kMaxBytes ? from.size() : kMaxBytes;
  std::memcpy(to.data, from.data(), to.size);
}

void writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

void restoreNow() {
  writeAll(outputFd, leaveBytes.data, leaveBytes.size);
  ::tcsetattr(outputFd, TCSADRAIN, &foundModes);
}

void onEndSignal(int sig) {
  if (armed) {
    restoreNow();
    ::_exit(0);
  }
  ::sigaction(sig, &previous[sig], nullptr);
  ::raise(sig);
}

void onCrashSignal(int sig) {
  if (armed) {
    armed = 0;
    restoreNow();
  }
  // The signal is blocked while this runs; it takes its previous course
  // (a core dump, or a sanitizer's report) as soon as the handler returns.
  ::sigaction(sig, &previous[sig], nullptr);
  ::raise(sig);
}

void onStop(int) {
  int savedErrno = errno;
  bool wasArmed = armed;
  if (wasArmed) restoreNow();
  ::raise(SIGSTOP);
  if (wasArmed && armed) {
    ::tcsetattr(outputFd, TCSADRAIN, &workingModes);
    writeAll(outputFd, enterBytes.data, enterBytes.size);
    if (resizePipe[1] >= 0) (void)!::write(resizePipe[1], "c", 1);
  }
  errno = savedErrno;
}

void onResize(int) {
  int savedErrno = errno;
  if (resizePipe[1] >= 0) (void)!::write(resizePipe[1], "w", 1);
  errno = savedErrno;
}

void handle(int sig, void (*handler)(int)) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  ::sigaction(sig, &sa, &previous[sig]);
}

}  // namespace

bool install() {
  if (installed) return true;
  if (::pipe2(resizePipe, O_NONBLOCK | O_CLOEXEC) != 0) {
    resizePipe[0] = resizePipe[1] = -1;
    return false;
  }
  for (int sig : kEndSignals) handle(sig, onEndSignal);
  for (int sig : kCrashSignals) handle(sig, onCrashSignal);
  handle(SIGTSTP, onStop);
  handle(SIGWINCH, onResize);
  installed = true;
  return true;
}

void remove() {
  if (!installed) return;
  disarm();
  for (int sig : kEndSignals) ::sigaction(sig, &previous[sig], nullptr);
  for (int sig : kCrashSignals) ::sigaction(sig, &previous[sig], nullptr);
  ::sigaction(SIGTSTP, &previous[SIGTSTP], nullptr);
  ::sigaction(SIGWINCH, &previous[SIGWINCH], nullptr);
  ::close(resizePipe[0]);
  ::close(resizePipe[1]);
  resizePipe[0] = resizePipe[1] = -1;
  installed = false;
}

void arm(int outFd, const termios& found, const std::string& leave, const termios& working,
         const std::string& enter) {
  armed = 0;
  outputFd = outFd;
  foundModes = found;
  workingModes = working;
  copyBytes(leaveBytes, leave);
  copyBytes(enterBytes, enter);
  armed = 1;
}

void disarm() { armed = 0; }

int resizeFd() { return resizePipe[0]; }

unsigned takeResize() {
  unsigned seen = 0;
  char buf[64];
  ssize_t n = 0;
  while (resizePipe[0] >= 0 && (n = ::read(resizePipe[0], buf, sizeof buf)) > 0) {
    for (ssize_t i = 0; i < n; ++i) seen |= buf[i] == 'c' ? kContinued : kResized;
  }
  return seen;
}

std::string withoutPadding(const char* capability) {
  std::string out;
  if (capability == nullptr || capability == reinterpret_cast<const char*>(-1)) return out;
  for (const char* p = capability; *p; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* close = std::strchr(p, '>');
      if (close) {
        p = close;
        continue;
      }
    }
    out.push_back(*p);
  }
  return out;
}

}  // namespace tavro::terminal_guard
