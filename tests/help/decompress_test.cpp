#include "help/decompress.h"

#include <gtest/gtest.h>

#include <random>

#include "helpfile_fixture.h"

namespace tavro {
namespace {

using testing::Bytes;

const XLATEARRAY kTable = {0x20, 0x65, 0x74, 0x6F, 0x61, 0x73, 0x72, 0x69,
                           0x6E, 0x68, 0x0D, 0x64, 0x6C, 0x63, 0x00, 0x00};

Bytes decode(const Bytes& in, const XLATEARRAY& table, std::size_t capacity = 1 << 17) {
  Bytes out(capacity);
  out.resize(HWDECOMPRESS(static_cast<uint16_t>(in.size()), in.data(), out.data(), table, capacity));
  return out;
}

TEST(Decompress, KnownStreamWithStraddlingLiteral) {
  // Codes 1 2 0 15 6 4 2 0: the literal's halves sit in two bytes.
  const XLATEARRAY table = {0x20, 0x65, 0x74};
  EXPECT_EQ(decode({0x21, 0xF0, 0x46, 0x02}, table), (Bytes{0x65, 0x74, 0x20, 0x46, 0x74, 0x20}));
}

TEST(Decompress, TableCodesOnlyGiveTwoBytesPerInputByte) {
  const Bytes in = {0x10, 0x32, 0x54, 0xE7};
  EXPECT_EQ(decode(in, kTable), (Bytes{0x20, 0x65, 0x74, 0x6F, 0x61, 0x73, 0x69, 0x00}));
}

TEST(Decompress, LiteralsGiveMarkerAndTableValues) {
  // Literals of 0, 5, 13 (markers) and of 0x20, which the table also holds;
  // each is followed by code 0 so that the next literal starts a byte.
  const XLATEARRAY table = {0x41, 0x20};
  Bytes in;
  for (uint8_t b : {0x00, 0x05, 0x0D, 0x20}) {
    in.push_back(static_cast<uint8_t>(0x0F | ((b & 0x0F) << 4)));
    in.push_back(static_cast<uint8_t>(b >> 4));
  }
  EXPECT_EQ(decode(in, table), (Bytes{0x00, 0x41, 0x05, 0x41, 0x0D, 0x41, 0x20, 0x41}));
}

TEST(Decompress, StopsAtEitherEnd) {
  // An escape whose halves lie past the input is dropped.
  EXPECT_EQ(decode({0x1F}, kTable), Bytes{});
  EXPECT_EQ(decode({0x11, 0xF1}, kTable), (Bytes{0x65, 0x65, 0x65}));
  EXPECT_EQ(decode({0x11, 0x1F, 0x03}, kTable), (Bytes{0x65, 0x65, 0x31, 0x20}));
  // Output stops at the capacity, with nothing written past it.
  Bytes out(6, 0xAA);
  EXPECT_EQ(HWDECOMPRESS(4, Bytes{0x10, 0x32, 0x54, 0x76}.data(), out.data(), kTable, 5), 5u);
  EXPECT_EQ(out[5], 0xAA);
  EXPECT_EQ(decode({}, kTable), Bytes{});
}

TEST(Compress, OddCodeCountIsPaddedWithATableCode) {
  const Bytes text = {0x65, 0x74, 0x00};  // three table codes
  const Bytes packed = compressTopic(text, kTable);
  ASSERT_EQ(packed.size(), 2u);
  EXPECT_EQ(decodedLength(text, kTable), 4u);
  Bytes expected = text;
  expected.push_back(kTable[0]);
  EXPECT_EQ(decode(packed, kTable), expected);
  // A literal (three codes) after one table code: even, no pad.
  EXPECT_EQ(decode(compressTopic(Bytes{0x65, 0x99}, kTable), kTable), (Bytes{0x65, 0x99}));
}

// Decodes in place the way the loader does and checks that no output byte
// lands on input not yet fetched.
struct InPlaceRun {
  bool overwroteInput = false;
  bool fits = false;
  Bytes text;
};

InPlaceRun decodeInPlace(const Bytes& packed, std::size_t biggest, const XLATEARRAY& table) {
  InPlaceRun run;
  if (packed.size() > biggest) return run;
  Bytes buf(biggest);
  const std::size_t src = biggest - packed.size();
  std::copy(packed.begin(), packed.end(), buf.begin() + static_cast<long>(src));
  std::size_t nibble = 0;
  uint8_t saved = 0;  // a high half comes from the copy taken with the low half
  auto code = [&]() -> int {
    if (nibble / 2 >= packed.size()) return 0;
    if (nibble % 2 == 0) saved = buf[src + nibble / 2];
    return nibble++ % 2 == 0 ? (saved & 0x0F) : (saved >> 4);
  };
  std::size_t k = 0;
  while (nibble / 2 < packed.size()) {
    const int c = code();
    uint8_t out;
    if (c < 15) {
      out = table[c];
    } else {
      const int lo = code();
      const int hi = code();
      out = static_cast<uint8_t>(lo | (hi << 4));
    }
    if (k >= biggest) return run;
    const std::size_t fetched = (nibble + 1) / 2;  // bytes whose low half is taken
    if (k >= src + fetched) run.overwroteInput = true;
    buf[k] = out;
    run.text.push_back(out);
    ++k;
  }
  run.fits = true;
  return run;
}

TEST(Compress, LeastInPlaceBufferIsTheSmallestThatWorks) {
  std::mt19937 rng(7);
  for (int round = 0; round < 300; ++round) {
    Bytes text(1 + rng() % 40);
    for (uint8_t& b : text) b = rng() % 3 == 0 ? static_cast<uint8_t>(rng()) : kTable[rng() % 15];
    const Bytes packed = compressTopic(text, kTable);
    const std::size_t least = leastInPlaceBuffer(text, kTable);
    SCOPED_TRACE(::testing::PrintToString(text));

    InPlaceRun ok = decodeInPlace(packed, least, kTable);
    EXPECT_TRUE(ok.fits);
    EXPECT_FALSE(ok.overwroteInput);
    Bytes expected = text;
    if (decodedLength(text, kTable) > text.size()) expected.push_back(kTable[0]);
    EXPECT_EQ(ok.text, expected);

    InPlaceRun small = decodeInPlace(packed, least - 1, kTable);
    EXPECT_TRUE(!small.fits || small.overwroteInput) << "least " << least;

    // The real decoder, in place in a block of exactly that size.
    Bytes buf(least);
    std::copy(packed.begin(), packed.end(), buf.end() - static_cast<long>(packed.size()));
    const std::size_t n = HWDECOMPRESS(static_cast<uint16_t>(packed.size()),
                                       buf.data() + (least - packed.size()), buf.data(), kTable, least);
    EXPECT_EQ(Bytes(buf.begin(), buf.begin() + static_cast<long>(n)), expected);
  }
}

TEST(Compress, RoundTripOverAllByteValues) {
  std::mt19937 rng(11);
  for (int round = 0; round < 200; ++round) {
    XLATEARRAY table{};
    for (std::size_t i = 0; i < 15; ++i) table[i] = static_cast<uint8_t>(rng());
    Bytes text(rng() % 300);
    for (uint8_t& b : text) b = static_cast<uint8_t>(rng());
    const Bytes packed = compressTopic(text, table);
    EXPECT_EQ(packed.size(), (codeCount(text, table) + 1) / 2);
    Bytes got = decode(packed, table);
    ASSERT_EQ(got.size(), decodedLength(text, table));
    got.resize(text.size());
    EXPECT_EQ(got, text);
  }
}

}  // namespace
}  // namespace tavro
