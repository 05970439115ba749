#pragma once
// String helpers over byte strings of the PC character set.

#include <cstdint>
#include <string>
#include <string_view>

namespace tavro {

std::string LONG2STR(long value);
std::string STUPCASE(std::string_view s);   // code page 437 upper case
std::string TRIMSPACES(std::string_view s); // drops leading and trailing 0x20
std::string CHARSTR(char ch, int count);
uint8_t upcase437(uint8_t ch);

enum class CompareResult { Less, Equal, Greater };
// Compares after upper-casing both.
CompareResult COMPUCSTRING(std::string_view a, std::string_view b);

}  // namespace tavro
