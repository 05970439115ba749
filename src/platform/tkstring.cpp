#include "platform/tkstring.h"

#include <algorithm>

namespace tavro {

std::string LONG2STR(long value) { return std::to_string(value); }

uint8_t upcase437(uint8_t ch) {
  if (ch >= 'a' && ch <= 'z') return static_cast<uint8_t>(ch - 'a' + 'A');
  switch (ch) {
    case 0x81: return 0x9A;  // u umlaut
    case 0x82: return 0x90;  // e acute
    case 0x84: return 0x8E;  // a umlaut
    case 0x86: return 0x8F;  // a ring
    case 0x87: return 0x80;  // c cedilla
    case 0x91: return 0x92;  // ae
    case 0x94: return 0x99;  // o umlaut
    case 0xA4: return 0xA5;  // n tilde
    default: return ch;
  }
}

std::string STUPCASE(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(upcase437(static_cast<uint8_t>(c)));
  return out;
}

std::string TRIMSPACES(std::string_view s) {
  std::size_t first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  std::size_t last = s.find_last_not_of(' ');
  return std::string(s.substr(first, last - first + 1));
}

std::string CHARSTR(char ch, int count) {
  return count > 0 ? std::string(static_cast<std::size_t>(count), ch) : std::string();
}

CompareResult COMPUCSTRING(std::string_view a, std::string_view b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    uint8_t x = upcase437(static_cast<uint8_t>(a[i]));
    uint8_t y = upcase437(static_cast<uint8_t>(b[i]));
    if (x != y) return x < y ? CompareResult::Less : CompareResult::Greater;
  }
  if (a.size() == b.size()) return CompareResult::Equal;
  return a.size() < b.size() ? CompareResult::Less : CompareResult::Greater;
}

}  // namespace tavro
