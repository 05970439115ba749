#pragma once
// Raw bytes from the terminal, decoded into key and mouse events. A lone
// Esc is told from the start of a sequence by a short wait for more bytes.

#include <chrono>
#include <deque>

#include "platform/backend.h"
#include "platform/term_keydecoder.h"

namespace tavro {

class TerminalInput {
 public:
  // How long an unfinished sequence may wait for the rest of its bytes.
  static constexpr int kSettleMs = 25;

  enum class Wake : uint8_t { Input, Resize, Timeout, Closed };

  TerminalInput(int fd, bool utf8) : fd_(fd), utf8_(utf8) {}

  // Waits up to timeoutMs (negative: without end) for terminal bytes or the
  // resize descriptor, reads what came and decodes every whole event.
  // Resize wins when both are ready; Closed when the terminal went away.
  Wake pump(int timeoutMs, int resizeFd);

  bool hasEvent() const { return !events_.empty(); }
  InputEvent take();
  // Forgets decoded events and raw bytes alike.
  void discard();

 private:
  using Clock = std::chrono::steady_clock;
  void decodeAll(bool settle);

  int fd_;
  bool utf8_;
  BufferByteSource bytes_;
  std::deque<InputEvent> events_;
  bool waiting_ = false;  // bytes_ holds an unfinished sequence since waitingSince_
  Clock::time_point waitingSince_{};
};

}  // namespace tavro
