#include "platform/terminal/terminal_input.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace tavro {

void TerminalInput::decodeAll(bool settle) {
  DecodeOptions options;
  options.utf8 = utf8_;
  options.settle = settle;
  while (bytes_.available() > 0) {
    DecodedInput in = decodeInput(bytes_, options);
    if (in.status == DecodeStatus::NeedMore) {
      if (!waiting_) {
        waiting_ = true;
        waitingSince_ = Clock::now();
      }
      return;
    }
    if (in.status == DecodeStatus::Accepted && in.event.kind != InputEvent::Kind::None) {
      events_.push_back(in.event);
    }
  }
  waiting_ = false;
}

TerminalInput::Wake TerminalInput::pump(int timeoutMs, int resizeFd) {
  auto start = Clock::now();
  while (true) {
    int wait = timeoutMs;
    if (timeoutMs >= 0) {
      auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
      wait = static_cast<int>(std::max<long long>(0, timeoutMs - spent));
    }
    if (waiting_) {
      auto spent =
          std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - waitingSince_).count();
      int settleIn = static_cast<int>(std::max<long long>(0, kSettleMs - spent));
      if (wait < 0 || settleIn < wait) wait = settleIn;
    }
    pollfd fds[2] = {{fd_, POLLIN, 0}, {resizeFd, POLLIN, 0}};
    int n = ::poll(fds, resizeFd >= 0 ? 2 : 1, wait);
    if (n < 0) {
      if (errno == EINTR) continue;  // a signal; the resize pipe tells if it was SIGWINCH
      return Wake::Closed;
    }
    if (resizeFd >= 0 && (fds[1].revents & POLLIN)) return Wake::Resize;
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      char buf[256];
      ssize_t got = ::read(fd_, buf, sizeof buf);
      if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (got <= 0) return Wake::Closed;
      bytes_.append(std::string_view(buf, static_cast<std::size_t>(got)));
      decodeAll(false);
      if (hasEvent()) return Wake::Input;
      continue;
    }
    if (waiting_ && Clock::now() - waitingSince_ >= std::chrono::milliseconds(kSettleMs)) {
      decodeAll(true);
      if (hasEvent()) return Wake::Input;
    }
    if (timeoutMs >= 0 && Clock::now() - start >= std::chrono::milliseconds(timeoutMs)) {
      return Wake::Timeout;
    }
  }
}

InputEvent TerminalInput::take() {
  InputEvent ev = events_.front();
  events_.pop_front();
  return ev;
}

void TerminalInput::discard() {
  events_.clear();
  bytes_.clear();
  waiting_ = false;
}

}  // namespace tavro
