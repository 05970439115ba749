#pragma once
// A help window laid out as the tutorial lays out its own (interior columns
// 8..71, rows 3..21, headers, shadows and a scroll bar on each frame), run
// headless over a ScriptBackend, so the benchmarks time the engine itself.

#include <cstdint>
#include <string>
#include <vector>

#include "help/helpwindow.h"
#include "platform/script_backend.h"

namespace tavro::bench {

class BenchWindow {
 public:
  // Opens the window over the file; ok() tells whether that worked.
  explicit BenchWindow(const std::string& helpFile);
  ~BenchWindow();
  BenchWindow(const BenchWindow&) = delete;
  BenchWindow& operator=(const BenchWindow&) = delete;

  bool ok() const { return ok_; }
  // Errors the window reported since it was opened.
  int errors() const;

  // Runs the window once over keys followed by Esc, which ends the run with
  // the place kept on the history.
  void run(const std::vector<uint16_t>& keys);
  // Shows topic t (loaded and drawn), cursor at the top left.
  void show(uint16_t topic);

  SCROLLINGHELPWINDOW win;
  ScriptBackend backend;

 private:
  bool ok_ = false;
};

// Keys repeated: n copies of key.
std::vector<uint16_t> repeat(int n, uint16_t key);
void append(std::vector<uint16_t>& to, const std::vector<uint16_t>& more);

// The fixed mix of the side-by-side harness: twenty rounds of 24 Down, Page
// Down, 24 Up, Page Up (1,000 keys).
std::vector<uint16_t> harnessMix();

}  // namespace tavro::bench
