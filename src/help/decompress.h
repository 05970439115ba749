#pragma once
// The topic codec: a stream of 4-bit codes, two per byte, low half first.
// Codes 0..14 stand for the table's bytes; code 15 is followed by two codes
// that give one literal byte, low half first. A literal may straddle a byte.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "help/helpformat.h"

namespace tavro {

inline constexpr uint8_t kEscapeCode = 15;

// Decodes the len bytes at src into dst and returns the number of bytes
// written. Decoding stops at the end of the input (an escape whose halves
// lie past it is dropped) or when dstCapacity bytes have been written,
// whichever comes first. src may lie inside the block dst writes to (the
// topic buffer decodes in place); each input byte is read before the output
// can reach it only when the writer kept the in-place rule, otherwise the
// result is garbage but stays inside both ranges.
std::size_t HWDECOMPRESS(uint16_t len, const uint8_t* src, uint8_t* dst,
                         const XLATEARRAY& table, std::size_t dstCapacity);

// The encoder's side. A byte that stands in table entries 0..14 costs one
// code (its first entry), every other byte three. An odd code count is
// padded with code 0, whose byte lands after the text when decoded.
std::vector<uint8_t> compressTopic(std::span<const uint8_t> text, const XLATEARRAY& table);
// Codes compressTopic would emit for text before padding.
std::size_t codeCount(std::span<const uint8_t> text, const XLATEARRAY& table);
// Length that decoding compressTopic's output yields (the text, plus the pad
// byte of an odd code count).
std::size_t decodedLength(std::span<const uint8_t> text, const XLATEARRAY& table);
// The least topic buffer in which the compressed form of text, read into the
// buffer's tail, decodes in place without overwriting a byte not yet fetched
// and fits whole.
std::size_t leastInPlaceBuffer(std::span<const uint8_t> text, const XLATEARRAY& table);

}  // namespace tavro
