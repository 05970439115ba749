// The topic window at work: laying out and drawing the whole window, and the
// keys a reader presses most (Down on the bottom row, Page Down, Tab), each
// through the real topic loop with its deferred redraw. The screen is the
// in-memory one; what reaches a terminal is measured by bench/terminal.sh.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "bench_files.h"
#include "bench_window.h"
#include "platform/keys.h"

namespace tavro::bench {
namespace {

// The help file the window reads: the shipped one, or one built from the
// stand-in topics.
const std::string& tutorialFile() {
  static const std::string path = shippedHelpFile().empty()
                                      ? writeTempFile(buildHelpFile(tutorialTopics()), "tutorial")
                                      : shippedHelpFile();
  return path;
}

// The topic the program starts on, or the longest one in a stand-in set.
uint16_t startTopic() {
  const auto& topics = tutorialTopics();
  for (std::size_t i = 0; i < topics.size(); ++i) {
    if (topics[i].name == "Welcome") return static_cast<uint16_t>(i + 1);
  }
  return static_cast<uint16_t>(longestTopic(topics) + 1);
}

constexpr int kRows = 19;  // text rows of the window

bool ready(benchmark::State& state, BenchWindow& w) {
  if (!w.ok()) {
    state.SkipWithError("the help window could not be opened");
    return false;
  }
  return true;
}

bool clean(benchmark::State& state, BenchWindow& w) {
  if (w.errors() != 0) {
    state.SkipWithError("the help window reported an error");
    return false;
  }
  return true;
}

// Lays out and draws every row of the topic, with the page indicator and the
// scroll bar, as after a topic change.
void BM_LayOutAndDrawTopic(benchmark::State& state) {
  BenchWindow w(tutorialFile());
  if (!ready(state, w)) return;
  w.show(static_cast<uint16_t>(longestTopic(tutorialTopics()) + 1));
  for (auto _ : state) w.win.HWUPDATEHELP();
  state.SetItemsProcessed(state.iterations());
  clean(state, w);
}
BENCHMARK(BM_LayOutAndDrawTopic);

// The whole window put back on the screen: saved background, frame, headers,
// shadows, scroll bar and text (explosions are off, as the delay is design).
void BM_EraseAndDrawWindow(benchmark::State& state) {
  BenchWindow w(tutorialFile());
  if (!ready(state, w)) return;
  w.show(startTopic());
  for (auto _ : state) {
    w.win.ERASE();
    w.win.DRAW();
  }
  state.SetItemsProcessed(state.iterations());
  clean(state, w);
}
BENCHMARK(BM_EraseAndDrawWindow);

// Down on the bottom row: the window scrolls by one line and draws one row.
// The cursor goes to the bottom row, Down scrolls to the end, then from the
// top row Up scrolls back; every Down and Up counted is a one-line scroll.
void BM_KeyDownOnBottomRow(benchmark::State& state) {
  const std::size_t t = longestTopic(tutorialTopics());
  const int scrolls = countLines(tutorialTopics()[t].text) - kRows;
  BenchWindow w(tutorialFile());
  if (!ready(state, w)) return;
  if (scrolls <= 0) {
    state.SkipWithError("no topic is longer than the window");
    return;
  }
  w.show(static_cast<uint16_t>(t + 1));
  std::vector<uint16_t> keys;
  constexpr int kRounds = 20;
  for (int r = 0; r < kRounds; ++r) {
    keys.push_back(CTRLEND);
    append(keys, repeat(scrolls, DOWNARROW));
    keys.push_back(CTRLHOME);
    append(keys, repeat(scrolls, UPARROW));
  }
  for (auto _ : state) w.run(keys);
  state.SetItemsProcessed(state.iterations() * kRounds * 2 * scrolls);
  state.counters["lines"] = scrolls + kRows;
  state.counters["cells_changed"] = w.backend.cellsChangedAtLastPresent;
  clean(state, w);
}
BENCHMARK(BM_KeyDownOnBottomRow);

// Page Down through the longest topic and Page Up back: each key moves the
// view by a window less one line and redraws every row.
void BM_KeyPageDown(benchmark::State& state) {
  const std::size_t t = longestTopic(tutorialTopics());
  const int pages = std::max(1, (countLines(tutorialTopics()[t].text) - kRows) / (kRows - 1));
  BenchWindow w(tutorialFile());
  if (!ready(state, w)) return;
  w.show(static_cast<uint16_t>(t + 1));
  std::vector<uint16_t> keys;
  constexpr int kRounds = 50;
  for (int r = 0; r < kRounds; ++r) {
    append(keys, repeat(pages, PAGEDOWN));
    append(keys, repeat(pages, PAGEUP));
  }
  for (auto _ : state) w.run(keys);
  state.SetItemsProcessed(state.iterations() * kRounds * 2 * pages);
  state.counters["cells_changed"] = w.backend.cellsChangedAtLastPresent;
  clean(state, w);
}
BENCHMARK(BM_KeyPageDown);

// Tab from the top of the topic richest in cross-references to each of them
// in turn (scrolling when one lies below the window), then back to the top.
void BM_KeyTabToNextCrossReference(benchmark::State& state) {
  const std::size_t t = richestInReferences(tutorialTopics());
  const int refs = countReferences(tutorialTopics()[t].text);
  BenchWindow w(tutorialFile());
  if (!ready(state, w)) return;
  if (refs == 0) {
    state.SkipWithError("no topic has a cross-reference");
    return;
  }
  w.show(static_cast<uint16_t>(t + 1));
  std::vector<uint16_t> keys;
  constexpr int kRounds = 20;
  for (int r = 0; r < kRounds; ++r) {
    append(keys, repeat(refs, TAB));
    keys.push_back(CTRLPAGEUP);
  }
  for (auto _ : state) w.run(keys);
  state.SetItemsProcessed(state.iterations() * kRounds * refs);
  state.counters["references"] = refs;
  clean(state, w);
}
BENCHMARK(BM_KeyTabToNextCrossReference);

// The side-by-side harness's 1,000 keys on the start topic, headless: the
// engine's part of what the harness measures through a terminal.
void BM_KeysHarnessMix1000(benchmark::State& state) {
  BenchWindow w(tutorialFile());
  if (!ready(state, w)) return;
  w.show(startTopic());
  const std::vector<uint16_t> keys = harnessMix();
  for (auto _ : state) w.run(keys);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
  clean(state, w);
}
BENCHMARK(BM_KeysHarnessMix1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tavro::bench
