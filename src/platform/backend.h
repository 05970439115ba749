#pragma once
// The narrow interface between the program and whatever presents its screen:
// a real terminal, or a scripted in-memory backend in tests. Input, delays and
// sound go through it too, so every behaviour can be driven headless.

#include <cstdint>

#include "platform/screen.h"

namespace tavro {

enum class CursorShape : uint8_t { Normal, Insert, Block, Hidden };

struct CursorState {
  int col = 1;  // absolute, 1-based
  int row = 1;
  CursorShape shape = CursorShape::Normal;
  friend bool operator==(const CursorState&, const CursorState&) = default;
};

struct InputEvent {
  enum class Kind : uint8_t { None, Key, Mouse };
  Kind kind = Kind::None;
  uint16_t key = 0;  // the key word; for Mouse, MOUSELFT, MOUSERT or MOUSEBOTH
  int col = 0;       // Mouse: absolute cell of the click, 1-based
  int row = 0;
};

// What the console looked like when the program started.
struct ConsoleStart {
  int mode = 3;  // 0/1: 40 columns, 2/3: 80 columns, 7: monochrome
  bool font8x8 = false;
  uint8_t attr = 0x07;
  CursorState cursor{};
  char drive = 'C';
  bool mouse = true;
  bool color = true;
};

class Backend {
 public:
  virtual ~Backend() = default;

  virtual ConsoleStart start() const = 0;

  // Shows the screen and the cursor. Called whenever the program is about to
  // wait (for input or a delay), so animations show and nothing is sent twice.
  virtual void present(VirtualScreen& screen, const CursorState& cursor) = 0;

  // Blocks until an event arrives.
  virtual InputEvent waitEvent() = 0;
  // True when an event is waiting; never blocks.
  virtual bool eventPending() = 0;

  virtual void delay(unsigned ms) = 0;
  virtual uint64_t nowMs() const = 0;

  // Starts a tone of the given frequency; nosound stops it.
  virtual void sound(unsigned hz) = 0;
  virtual void nosound() = 0;

  // The video mode and font the program asked for.
  virtual void videoState(int /*mode*/, bool /*font8x8*/) {}
};

// The backend in use. Before one is set, a do-nothing backend stands in.
Backend& backend();
void setBackend(Backend* backend);  // nullptr puts the do-nothing one back

}  // namespace tavro
