// The topic index and the search by name. Both load the name tables for the
// one operation and release them after, so every iteration pays the reads
// too; the largest case is a file of 10,920 topics, all of them named and
// listed.

#include <benchmark/benchmark.h>

#include <string>

#include "bench_files.h"
#include "bench_window.h"
#include "help/helpfile.h"

namespace tavro::bench {
namespace {

const std::string& fileFor(int which) {
  static const std::string tutorial = shippedHelpFile().empty()
                                          ? writeTempFile(buildHelpFile(tutorialTopics()), "index")
                                          : shippedHelpFile();
  return which == 0 ? tutorial : largestHelpFile();
}

// Opens the index (names loaded, the pick list laid out and drawn with every
// name it can show) and leaves it with Esc.
void BM_IndexList(benchmark::State& state) {
  BenchWindow w(fileFor(static_cast<int>(state.range(0))));
  if (!w.ok()) {
    state.SkipWithError("the help window could not be opened");
    return;
  }
  for (auto _ : state) {
    w.win.SETTOPIC(0);
    w.run({});
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["names"] = w.win.helpFile().header()->PICKTOPICS;
  if (w.errors() != 0) state.SkipWithError("the help window reported an error");
}
BENCHMARK(BM_IndexList)->Arg(0)->Arg(1)->ArgNames({"largest"});

// A search by name through the window, as the program makes at start and for
// a name typed by the user: arg 0 finds the first topic, 1 the last, 2 none.
void BM_SearchByName(benchmark::State& state) {
  BenchWindow w(largestHelpFile());
  if (!w.ok()) {
    state.SkipWithError("the help window could not be opened");
    return;
  }
  const uint16_t highest = w.win.helpFile().highestTopic();
  std::string key;
  uint16_t expected = 0;
  switch (state.range(0)) {
    case 0: key = largestFileName(1); expected = 1; break;
    case 1: key = largestFileName(highest); expected = highest; break;
    default: key = "none"; expected = 0; break;
  }
  uint16_t found = 0;
  for (auto _ : state) {
    found = w.win.FINDTOPIC(key, DEFAULTTOPICMATCH);
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["topics"] = highest;
  if (found != expected || w.errors() != 0) state.SkipWithError("the search found the wrong topic");
}
BENCHMARK(BM_SearchByName)->DenseRange(0, 2)->ArgNames({"first_last_none"});

// The search the program makes at start over its own file.
void BM_StartupSearch(benchmark::State& state) {
  BenchWindow w(fileFor(0));
  if (!w.ok()) {
    state.SkipWithError("the help window could not be opened");
    return;
  }
  const std::string key = ":";
  for (auto _ : state) {
    uint16_t found = w.win.FINDTOPIC(key, DEFAULTTOPICMATCH);
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StartupSearch);

}  // namespace
}  // namespace tavro::bench
