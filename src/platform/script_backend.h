#pragma once
// A backend for tests: input comes from a script of key words, clicks and
// checkpoints; DELAY advances a virtual clock without sleeping; sound calls
// are recorded; each present() keeps a copy of the screen.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"

namespace tavro {

class ScriptBackend : public Backend {
 public:
  struct SoundCall {
    uint64_t atMs;
    unsigned hz;  // 0: silence
  };

  ScriptBackend();
  ~ScriptBackend() override;  // puts the do-nothing backend back if current

  // Makes this the backend in use and resets the console to `initial`.
  void install();

  ConsoleStart initial{};

  // --- the script ---
  ScriptBackend& key(uint16_t keyWord);
  ScriptBackend& keys(std::initializer_list<uint16_t> keyWords);
  ScriptBackend& type(std::string_view text);  // each byte as its key word
  ScriptBackend& click(int col, int row, uint16_t button = 0xEF00);
  // Runs `check` when the program next waits for input, before the next
  // scripted event is delivered (the screen has just been presented).
  ScriptBackend& then(std::function<void()> check);
  bool scriptDone() const { return script_.empty(); }
  std::size_t eventsLeft() const;
  // Called when the program waits with nothing left in the script; the
  // default fails loudly (it prints a message and aborts the test program).
  std::function<InputEvent()> onExhausted;

  // --- observations ---
  uint64_t clockMs = 0;
  std::vector<SoundCall> sounds;
  int presents = 0;
  int waits = 0;
  VirtualScreen presented;  // the screen as of the last present()
  CursorState cursor{};
  int lastMode = -1;
  bool lastFont8x8 = false;
  // Cells changed between the last two present() calls (for "redraw only
  // what changed" checks).
  int cellsChangedAtLastPresent = 0;

  // --- Backend ---
  ConsoleStart start() const override { return initial; }
  void present(VirtualScreen& screen, const CursorState& cursor) override;
  InputEvent waitEvent() override;
  bool eventPending() override;
  void delay(unsigned ms) override { clockMs += ms; }
  uint64_t nowMs() const override { return clockMs; }
  void sound(unsigned hz) override { sounds.push_back({clockMs, hz}); }
  void nosound() override { sounds.push_back({clockMs, 0}); }
  void videoState(int mode, bool font8x8) override {
    lastMode = mode;
    lastFont8x8 = font8x8;
  }

 private:
  struct Item {
    InputEvent event;
    std::function<void()> check;
  };
  void runChecks();
  std::deque<Item> script_;
  int exhaustedCalls_ = 0;
};

// Text of screen row `row`, columns col1..col2, from the live screen.
std::string screenRow(int row, int col1 = 1, int col2 = kScreenCols);

}  // namespace tavro
