#include "platform/script_backend.h"

#include <cstdio>
#include <cstdlib>

#include "platform/keys.h"
#include "platform/tkcrt.h"

namespace tavro {

ScriptBackend::ScriptBackend() = default;

ScriptBackend::~ScriptBackend() {
  if (&backend() == this) setBackend(nullptr);
}

void ScriptBackend::install() {
  setBackend(this);
  resetConsole();
}

ScriptBackend& ScriptBackend::key(uint16_t keyWord) {
  script_.push_back({InputEvent{InputEvent::Kind::Key, keyWord, 0, 0}, {}});
  return *this;
}

ScriptBackend& ScriptBackend::keys(std::initializer_list<uint16_t> keyWords) {
  for (uint16_t k : keyWords) key(k);
  return *this;
}

ScriptBackend& ScriptBackend::type(std::string_view text) {
  for (char c : text) key(keyWordForChar(static_cast<uint8_t>(c)));
  return *this;
}

ScriptBackend& ScriptBackend::click(int col, int row, uint16_t button) {
  script_.push_back({InputEvent{InputEvent::Kind::Mouse, button, col, row}, {}});
  return *this;
}

ScriptBackend& ScriptBackend::then(std::function<void()> check) {
  script_.push_back({InputEvent{}, std::move(check)});
  return *this;
}

std::size_t ScriptBackend::eventsLeft() const {
  std::size_t n = 0;
  for (const Item& item : script_) n += item.check ? 0 : 1;
  return n;
}

void ScriptBackend::present(VirtualScreen& live, const CursorState& cursorNow) {
  int changed = 0;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      if (!(presented.at(col, row) == live.at(col, row))) {
        ++changed;
        presented.put(col, row, live.at(col, row));
      }
    }
  }
  cellsChangedAtLastPresent = changed;
  live.clearDirty();
  cursor = cursorNow;
  ++presents;
}

void ScriptBackend::runChecks() {
  while (!script_.empty() && script_.front().check) {
    auto check = std::move(script_.front().check);
    script_.pop_front();
    check();
  }
}

InputEvent ScriptBackend::waitEvent() {
  ++waits;
  runChecks();
  if (script_.empty()) {
    if (onExhausted && exhaustedCalls_++ < 10000) return onExhausted();
    std::fprintf(stderr, "ScriptBackend: the program waited for input after the script ended\n");
    std::abort();
  }
  InputEvent ev = script_.front().event;
  script_.pop_front();
  return ev;
}

bool ScriptBackend::eventPending() {
  for (const Item& item : script_) {
    if (!item.check) return true;
  }
  return false;
}

std::string screenRow(int row, int col1, int col2) { return screen().rowText(row, col1, col2); }

}  // namespace tavro
