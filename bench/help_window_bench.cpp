// The help window's costs on a large topic: loading and measuring it,
// drawing the whole text area, and a one-line scroll.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "help/decompress.h"
#include "help/helpformat.h"
#include "help/helpwindow.h"
#include "platform/tkcolor.h"

namespace tavro {
namespace {

// About 16 KB of topic text: lines of prose with a highlight and a
// cross-reference now and then, as the tutorial's topics have.
std::vector<uint8_t> bigTopicText() {
  const std::string words[] = {"the", "files", "directory", "command", "disk", "prompt",
                               "type", "press", "Enter", "copy", "name", "drive"};
  std::vector<uint8_t> text;
  int line = 0;
  while (text.size() < 16 * 1024) {
    int col = 0;
    for (int w = 0; col < 56; ++w) {
      const std::string& word = words[(line * 7 + w * 3) % 12];
      if (w > 0) text.push_back(' ');
      if ((line + w) % 9 == 4) {
        text.insert(text.end(), {INDEXMARKER, static_cast<uint8_t>(2 + line % 40), 0, XREFTOGGLE});
        text.insert(text.end(), word.begin(), word.end());
        text.push_back(XREFTOGGLE);
      } else if ((line + w) % 7 == 2) {
        text.push_back(ATTR1TOGGLE);
        text.insert(text.end(), word.begin(), word.end());
        text.push_back(ATTR1TOGGLE);
      } else {
        text.insert(text.end(), word.begin(), word.end());
      }
      col += static_cast<int>(word.size()) + 1;
    }
    text.push_back(LINEBRKMARK);
    ++line;
  }
  text.back() = SECTENDMARK;
  return text;
}

// A help file of one topic (number 1, "Big") holding that text; the other
// numbers the text refers to have no text.
std::string writeBigHelpFile() {
  const std::vector<uint8_t> text = bigTopicText();
  std::array<std::size_t, 256> freq{};
  for (uint8_t b : text) ++freq[b];
  std::vector<int> order(256);
  for (int i = 0; i < 256; ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return freq[a] > freq[b]; });
  XLATEARRAY table{};
  for (int i = 0; i < 15; ++i) table[i] = static_cast<uint8_t>(order[i]);
  const std::vector<uint8_t> packed = compressTopic(text, table);

  const uint16_t highest = 42;
  const std::string name = "Big";
  HELPHEADER h;
  h.ID = HELPID;
  h.HIGHESTTOPIC = highest;
  h.BIGGESTTOPIC = static_cast<uint16_t>(leastInPlaceBuffer(text, table));
  h.PICKTOPICS = 1;
  h.SIZEOFNAMES = static_cast<uint16_t>(1 + name.size());
  h.LONGESTNAME = h.LONGESTPICK = static_cast<uint8_t>(name.size());
  h.WINDOWWIDTH = 62;
  h.SCROLLING = 1;
  h.MAXLINELEN = 62;
  h.XLATETABLE = table;

  std::vector<uint8_t> out(kHelpHeaderSize);
  encodeHeader(h, out.data());
  auto put16 = [&](uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  };
  for (uint16_t t = 1; t <= highest; ++t) put16(t == 1 ? 0 : NOTOPICNAME);
  out.push_back(nameRecordControl(name.size(), true));
  for (char c : name) out.push_back(static_cast<uint8_t>(~static_cast<uint8_t>(c)));
  put16(1);
  const std::size_t textStart = out.size() + kIndexRecSize * highest;
  for (uint16_t t = 1; t <= highest; ++t) {
    HELPINDEXREC r;
    if (t == 1) {
      r.START = static_cast<int32_t>(textStart);
      r.COMPLEN = static_cast<uint16_t>(packed.size());
    }
    uint8_t rec[kIndexRecSize];
    encodeIndexRec(r, rec);
    out.insert(out.end(), rec, rec + kIndexRecSize);
  }
  out.insert(out.end(), packed.begin(), packed.end());

  const std::string path = (std::filesystem::temp_directory_path() / "tavro_bench.ovl").string();
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  return path;
}

COLORSET benchColors() {
  COLORSET c{};
  auto* bytes = reinterpret_cast<uint8_t*>(&c);
  for (std::size_t i = 0; i < sizeof(c); ++i) bytes[i] = 0x1E;
  c.FLEXAHELPCOLOR = 0x1B;
  c.UNSELXREFCOLOR = 0x1F;
  return c;
}

// The tutorial's window, on the screen in topic mode with the big topic
// loaded and measured, as the topic loop leaves it between commands.
struct ShownTopic {
  SCROLLINGHELPWINDOW win;
  bool ok = false;

  ShownTopic() {
    initHelpCommands();
    if (!win.INITCUSTOM(8, 3, 71, 21, benchColors(), WBORDERED | WCLEAR, writeBigHelpFile(),
                        PICKSNAKING)) {
      return;
    }
    win.HWNEWTOPIC(1);
    if (win.HWLOADTOPIC() != 0) return;
    win.HWPRVTOPIC = 1;
    win.SHINITMAXOFS();
    win.HWFLAGS |= HWPROCESSINGHELP;
    win.HWSETHELPMODE(true);
    win.DRAW();
    win.SHPRVCOL = win.SHCURCOL;
    ok = win.ISCURRENT();
  }
  ~ShownTopic() { win.DONE(); }
};

void BM_LoadAndMeasureTopic(benchmark::State& state) {
  ShownTopic shown;
  if (!shown.ok) {
    state.SkipWithError("window could not be set up");
    return;
  }
  for (auto _ : state) {
    uint16_t status = shown.win.HWLOADTOPIC();
    shown.win.SHINITMAXOFS();
    benchmark::DoNotOptimize(status);
    benchmark::DoNotOptimize(shown.win.SHMAXBOTOFS);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          shown.win.helpFile().textLength());
}
BENCHMARK(BM_LoadAndMeasureTopic);

// The measuring alone: one scan of the whole topic.
void BM_MeasureTopic(benchmark::State& state) {
  ShownTopic shown;
  if (!shown.ok) {
    state.SkipWithError("window could not be set up");
    return;
  }
  for (auto _ : state) {
    shown.win.SHINITMAXOFS();
    benchmark::DoNotOptimize(shown.win.SHMAXBOTOFS);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          shown.win.helpFile().textLength());
}
BENCHMARK(BM_MeasureTopic);

void BM_DrawWholeTextArea(benchmark::State& state) {
  ShownTopic shown;
  if (!shown.ok) {
    state.SkipWithError("window could not be set up");
    return;
  }
  // Two views in the middle of the topic, drawn in turn so that every
  // drawing changes the screen, as a page move does.
  for (int i = 0; i < 100; ++i) shown.win.SHPAGEDN();
  const SHLINEREC a = shown.win.SHFIRST;
  shown.win.SHPAGEDN();
  const SHLINEREC b = shown.win.SHFIRST;
  bool flip = false;
  for (auto _ : state) {
    shown.win.SHFIRST = flip ? a : b;
    flip = !flip;
    shown.win.HWUPDATEHELP();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawWholeTextArea);

// The part of a one-line scroll that is the window's own: one drawn row.
void BM_DrawOneRow(benchmark::State& state) {
  ShownTopic shown;
  if (!shown.ok) {
    state.SkipWithError("window could not be set up");
    return;
  }
  for (int i = 0; i < 10; ++i) shown.win.SHPAGEDN();
  const SHLINEREC a = shown.win.SHLAST;
  SHLINEREC b;
  shown.win.SHNEXTLINE(a, b);
  bool flip = false;
  for (auto _ : state) {
    SHLINEREC line = flip ? a : b;
    flip = !flip;
    shown.win.SHDRAWLINE(static_cast<uint8_t>(shown.win.HEIGHT()), line);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawOneRow);

void BM_OneLineScroll(benchmark::State& state) {
  ShownTopic shown;
  if (!shown.ok) {
    state.SkipWithError("window could not be set up");
    return;
  }
  for (int i = 0; i < 10; ++i) shown.win.SHPAGEDN();
  shown.win.SHUPDATEHELPASNEEDED();
  int16_t direction = 1;
  int steps = 0;
  for (auto _ : state) {
    shown.win.SHVERTSCR = direction;
    shown.win.SHUPDATEHELPASNEEDED();
    if (++steps == 50) {
      steps = 0;
      direction = static_cast<int16_t>(-direction);
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_OneLineScroll);

}  // namespace
}  // namespace tavro
