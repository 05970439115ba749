#pragma once
// The bytes of topic text that are markup rather than characters.

#include <cstdint>

namespace tavro {

inline constexpr uint8_t SECTENDMARK = 0;
inline constexpr uint8_t ATTR1TOGGLE = 1;
inline constexpr uint8_t ATTR2TOGGLE = 2;
inline constexpr uint8_t ATTR3TOGGLE = 3;
inline constexpr uint8_t INDEXMARKER = 4;
inline constexpr uint8_t XREFTOGGLE = 5;
inline constexpr uint8_t LITERALMARKER = 6;
inline constexpr uint8_t PAGEBRKMARK = 12;
inline constexpr uint8_t LINEBRKMARK = 13;
inline constexpr uint16_t XREFFORINDEX = 0;

}  // namespace tavro
