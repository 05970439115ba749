#include "platform/backend.h"

namespace tavro {

namespace {

// Stands in before a real backend is set: shows nothing and delivers Esc so
// that nothing can wait forever on it.
class NullBackend final : public Backend {
 public:
  ConsoleStart start() const override { return {}; }
  void present(VirtualScreen& screen, const CursorState&) override { screen.clearDirty(); }
  InputEvent waitEvent() override { return {InputEvent::Kind::Key, 0x011B, 0, 0}; }
  bool eventPending() override { return false; }
  void delay(unsigned ms) override { clock_ += ms; }
  uint64_t nowMs() const override { return clock_; }
  void sound(unsigned) override {}
  void nosound() override {}

 private:
  uint64_t clock_ = 0;
};

NullBackend& nullBackend() {
  static NullBackend instance;
  return instance;
}

Backend* current = nullptr;

}  // namespace

Backend& backend() { return current ? *current : nullBackend(); }

void setBackend(Backend* b) { current = b; }

}  // namespace tavro
