#pragma once
// Code page 437: the glyph of every byte value, and the way back.

#include <cstdint>
#include <optional>
#include <string>

namespace tavro {

// The Unicode character that shows the glyph of byte b (0 shows as a blank).
char32_t cp437ToUnicode(uint8_t b);
// The byte whose glyph is u, if code page 437 has one. Plain ASCII maps to
// itself; control characters have no byte (their glyphs are the symbols).
std::optional<uint8_t> unicodeToCp437(char32_t u);
// A printable ASCII stand-in for byte b, for terminals without UTF-8.
char cp437ToAscii(uint8_t b);

// Appends the UTF-8 form of code point u to out.
void appendUtf8(std::string& out, char32_t u);
// The UTF-8 bytes of byte b's glyph.
std::string cp437ToUtf8(uint8_t b);

}  // namespace tavro
