// Topic decompression against copying the same bytes with memcpy, which is
// the ceiling any decoder of this layout can approach, and the whole load of
// a topic from the file.
//
// Bytes processed are bytes of decoded text in every case, so the rates
// compare directly.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench_files.h"
#include "help/decompress.h"
#include "help/helpfile.h"

namespace tavro::bench {
namespace {

struct Packed {
  std::vector<uint8_t> bytes;
  std::size_t decoded = 0;
};

struct Corpus {
  XLATEARRAY table{};
  std::vector<Packed> topics;
  std::size_t decodedTotal = 0;
  std::size_t largest = 0;  // index of the topic with the most decoded bytes
};

const Corpus& corpus() {
  static const Corpus c = [] {
    Corpus out;
    const auto& topics = tutorialTopics();
    out.table = frequencyTable(topics);
    for (const BenchTopic& t : topics) {
      Packed p;
      p.bytes = compressTopic(t.text, out.table);
      p.decoded = decodedLength(t.text, out.table);
      out.decodedTotal += p.decoded;
      if (p.decoded > (out.topics.empty() ? 0 : out.topics[out.largest].decoded)) {
        out.largest = out.topics.size();
      }
      out.topics.push_back(std::move(p));
    }
    return out;
  }();
  return c;
}

void BM_DecompressLargestTopic(benchmark::State& state) {
  const Corpus& c = corpus();
  const Packed& p = c.topics[c.largest];
  std::vector<uint8_t> out(p.decoded);
  for (auto _ : state) {
    std::size_t n = HWDECOMPRESS(static_cast<uint16_t>(p.bytes.size()), p.bytes.data(), out.data(),
                                 c.table, out.size());
    benchmark::DoNotOptimize(n);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * p.decoded));
  state.counters["text_bytes"] = static_cast<double>(p.decoded);
  state.counters["packed_bytes"] = static_cast<double>(p.bytes.size());
}
BENCHMARK(BM_DecompressLargestTopic);

void BM_MemcpyLargestTopic(benchmark::State& state) {
  const Corpus& c = corpus();
  const std::size_t n = c.topics[c.largest].decoded;
  std::vector<uint8_t> in(n, 'x'), out(n);
  for (auto _ : state) {
    benchmark::DoNotOptimize(in.data());
    std::memcpy(out.data(), in.data(), n);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * n));
}
BENCHMARK(BM_MemcpyLargestTopic);

// Every topic once per iteration: the average topic, short ones included.
void BM_DecompressEveryTopic(benchmark::State& state) {
  const Corpus& c = corpus();
  std::vector<uint8_t> out(65536);
  for (auto _ : state) {
    for (const Packed& p : c.topics) {
      std::size_t n = HWDECOMPRESS(static_cast<uint16_t>(p.bytes.size()), p.bytes.data(),
                                   out.data(), c.table, out.size());
      benchmark::DoNotOptimize(n);
      benchmark::ClobberMemory();
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * c.decodedTotal));
  state.counters["topics"] = static_cast<double>(c.topics.size());
}
BENCHMARK(BM_DecompressEveryTopic);

void BM_MemcpyEveryTopic(benchmark::State& state) {
  const Corpus& c = corpus();
  std::vector<uint8_t> in(65536, 'x'), out(65536);
  for (auto _ : state) {
    for (const Packed& p : c.topics) {
      benchmark::DoNotOptimize(in.data());
      std::memcpy(out.data(), in.data(), p.decoded);
      benchmark::ClobberMemory();
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * c.decodedTotal));
}
BENCHMARK(BM_MemcpyEveryTopic);

// What showing a new topic costs in the reader: the 6-byte index entry and
// the packed text read from the file, then decoded in place.
void BM_LoadLargestTopicFromFile(benchmark::State& state) {
  const Corpus& c = corpus();
  const std::string path = writeTempFile(buildHelpFile(tutorialTopics()), "load");
  HelpFile file;
  if (file.HWOPENHELP(path) != 0 || file.HWCHECKHEADER() != 0) {
    state.SkipWithError("cannot open the help file");
    return;
  }
  const auto topic = static_cast<uint16_t>(c.largest + 1);
  for (auto _ : state) {
    uint16_t status = file.HWLOADTOPIC(topic);
    benchmark::DoNotOptimize(status);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * c.topics[c.largest].decoded));
}
BENCHMARK(BM_LoadLargestTopicFromFile);

}  // namespace
}  // namespace tavro::bench
