// How fast can this topic code be decoded at all? A sketch of a table-driven
// decoder, timed beside the reader's HWDECOMPRESS on the same topic, so that
// the gap to memcpy can be told apart from the code's own ceiling.
//
// The sketch takes one input byte per step: a table indexed by decoder state
// and byte gives the (up to two) output bytes, their count and the next
// state. States: 0 expects a code, 1 has seen an escape, 2 + v holds the low
// half v of a literal. No branch depends on the data, so the cost is the one
// table load per byte that the next step waits for. The benchmark checks
// that the sketch decodes exactly as the reader does.

#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <vector>

#include "bench_files.h"
#include "help/decompress.h"

namespace tavro::bench {
namespace {

struct Step {
  uint8_t out[2];
  uint8_t count;
  uint8_t next;
};
constexpr int kStates = 18;
using StepTable = std::array<Step, kStates * 256>;

// One code through the state machine; true when it yields a byte.
bool feed(const XLATEARRAY& table, uint8_t& state, uint8_t code, uint8_t& out) {
  if (state == 0) {
    if (code < kEscapeCode) {
      out = table[code];
      return true;
    }
    state = 1;
  } else if (state == 1) {
    state = static_cast<uint8_t>(2 + code);
  } else {
    out = static_cast<uint8_t>((state - 2) | (code << 4));
    state = 0;
    return true;
  }
  return false;
}

StepTable buildSteps(const XLATEARRAY& table) {
  StepTable steps{};
  for (int s = 0; s < kStates; ++s) {
    for (int b = 0; b < 256; ++b) {
      Step& step = steps[s * 256 + b];
      auto state = static_cast<uint8_t>(s);
      for (uint8_t code : {static_cast<uint8_t>(b & 0x0F), static_cast<uint8_t>(b >> 4)}) {
        uint8_t out = 0;
        if (feed(table, state, code, out)) step.out[step.count++] = out;
      }
      step.next = state;
    }
  }
  return steps;
}

// dst needs one byte of slack: the second output byte is stored every step.
std::size_t decodeWithSteps(const StepTable& steps, const uint8_t* src, std::size_t len,
                            uint8_t* dst) {
  std::size_t out = 0;
  unsigned state = 0;
  for (std::size_t i = 0; i < len; ++i) {
    const Step& s = steps[state * 256 + src[i]];
    dst[out] = s.out[0];
    dst[out + 1] = s.out[1];
    out += s.count;
    state = s.next;
  }
  return out;
}

struct Sample {
  XLATEARRAY table{};
  std::vector<uint8_t> packed;
  std::size_t decoded = 0;
};

// The longest topic, coded as the other decompression benchmarks code it.
const Sample& sample() {
  static const Sample s = [] {
    Sample out;
    const auto& topics = tutorialTopics();
    out.table = frequencyTable(topics);
    std::size_t best = 0;
    for (std::size_t i = 1; i < topics.size(); ++i) {
      if (topics[i].text.size() > topics[best].text.size()) best = i;
    }
    out.packed = compressTopic(topics[best].text, out.table);
    out.decoded = decodedLength(topics[best].text, out.table);
    return out;
  }();
  return s;
}

void BM_DecompressTableSketch(benchmark::State& state) {
  const Sample& s = sample();
  const StepTable steps = buildSteps(s.table);
  std::vector<uint8_t> out(s.decoded + 2), expected(s.decoded);
  HWDECOMPRESS(static_cast<uint16_t>(s.packed.size()), s.packed.data(), expected.data(), s.table,
               expected.size());
  if (decodeWithSteps(steps, s.packed.data(), s.packed.size(), out.data()) != s.decoded ||
      std::memcmp(out.data(), expected.data(), s.decoded) != 0) {
    state.SkipWithError("the sketch decodes differently from HWDECOMPRESS");
    return;
  }
  for (auto _ : state) {
    std::size_t n = decodeWithSteps(steps, s.packed.data(), s.packed.size(), out.data());
    benchmark::DoNotOptimize(n);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.decoded));
}
BENCHMARK(BM_DecompressTableSketch);

// Building the table, which a reader would do once per file.
void BM_BuildTableSketch(benchmark::State& state) {
  const Sample& s = sample();
  for (auto _ : state) {
    StepTable steps = buildSteps(s.table);
    benchmark::DoNotOptimize(steps.data());
  }
}
BENCHMARK(BM_BuildTableSketch);

}  // namespace
}  // namespace tavro::bench
