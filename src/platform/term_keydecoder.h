#pragma once
// Turns the bytes a terminal sends for keys and mouse clicks into key words
// and click events. Pure: no terminal library, no I/O. It understands the
// xterm, VT220, rxvt and Linux console forms of the function, cursor and
// editing keys (with xterm's ";m" modifier parameter and rxvt's ^ $ @
// finals), SS3 forms, Alt as an Esc prefix, UTF-8 text, and mouse reports in
// the SGR, urxvt and X10 encodings.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/backend.h"

namespace tavro {

// Bytes received from the terminal, read with look-ahead.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual std::size_t available() const = 0;
  // The byte `offset` places from the front; offset < available().
  virtual uint8_t peek(std::size_t offset) const = 0;
  virtual void consume(std::size_t count) = 0;
};

// A ByteSource over a growing buffer.
class BufferByteSource final : public ByteSource {
 public:
  BufferByteSource() = default;
  explicit BufferByteSource(std::string_view bytes) : bytes_(bytes) {}
  void append(std::string_view bytes) { bytes_.append(bytes); }
  void clear() { bytes_.clear(); }
  std::size_t available() const override { return bytes_.size(); }
  uint8_t peek(std::size_t offset) const override {
    return static_cast<uint8_t>(bytes_[offset]);
  }
  void consume(std::size_t count) override { bytes_.erase(0, count); }

 private:
  std::string bytes_;
};

enum class DecodeStatus : uint8_t {
  Accepted,  // a whole key or report was taken; see the event
  Rejected,  // bytes that mean nothing were taken and dropped
  NeedMore,  // the front is the start of a sequence; nothing was taken
};

struct DecodeOptions {
  // Bytes of 0x80 and above are UTF-8 text; otherwise they are dropped.
  bool utf8 = true;
  // No more bytes are coming soon, so an unfinished front is settled now: a
  // lone Esc is the Esc key, a cut sequence is dropped.
  bool settle = false;
};

struct DecodedInput {
  DecodeStatus status = DecodeStatus::NeedMore;
  std::size_t length = 0;  // bytes taken
  // Accepted: a key, or a mouse press with the terminal cell (1-based) in
  // col/row. Kind::None for input that asks for nothing (button releases,
  // motion, the wheel, the keypad's centre key).
  InputEvent event{};
};

// Decodes the front of `src` and consumes what it decoded (nothing when it
// needs more). An empty source needs more.
DecodedInput decodeInput(ByteSource& src, const DecodeOptions& options = {});

}  // namespace tavro
