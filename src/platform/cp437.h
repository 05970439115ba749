#pragma once
// Code page 437: the glyph of every byte value, and the way back.

#include <cstdint>
#include <optional>

namespace tavro {

// The Unicode character that shows the glyph of byte b (0 shows as a blank).
char32_t cp437ToUnicode(uint8_t b);
// The byte whose glyph is u, if code page 437 has one. Plain ASCII maps to
// itself; control characters have no byte (their glyphs are the symbols).
std::optional<uint8_t> unicodeToCp437(char32_t u);
// A printable ASCII stand-in for byte b, for terminals without UTF-8.
char cp437ToAscii(uint8_t b);

}  // namespace tavro
