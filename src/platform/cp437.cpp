#include "platform/cp437.h"

#include <array>
#include <unordered_map>

namespace tavro {

namespace {

// Glyphs of the bytes 0x00-0x1F, 0x7F and 0x80-0xFF; 0x20-0x7E are ASCII.
constexpr std::array<char32_t, 32> kLow = {
    U' ',     U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC'};

constexpr std::array<char32_t, 128> kHigh = {
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0'};

// ASCII stand-ins, same layout: the low control glyphs, then 0x80-0xFF.
constexpr char kLowAscii[] = " ooV***.#o#MFdd*><|!PS-|^v><L-^v";
static_assert(sizeof(kLowAscii) == 33);
constexpr char kHighAscii[] =
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPf"   // 0x80-0x9F
    "aiounNao?--24!<>"                   // 0xA0-0xAF
    "###|+++++|++++++"                   // 0xB0-0xBF
    "++++-+++++++=+=+"                   // 0xC0-0xCF
    "+++++++++++#####"                   // 0xD0-0xDF
    "aBGpSsmtFTOd8fen"                   // 0xE0-0xEF
    "=+><||/=o.. n2# ";                  // 0xF0-0xFF
static_assert(sizeof(kHighAscii) == 129);

}  // namespace

char32_t cp437ToUnicode(uint8_t b) {
  if (b < 0x20) return kLow[b];
  if (b < 0x7F) return b;
  if (b == 0x7F) return U'\u2302';
  return kHigh[b - 0x80];
}

std::optional<uint8_t> unicodeToCp437(char32_t u) {
  if (u >= 0x20 && u < 0x7F) return static_cast<uint8_t>(u);
  static const std::unordered_map<char32_t, uint8_t> reverse = [] {
    std::unordered_map<char32_t, uint8_t> m;
    for (int b = 1; b < 0x20; ++b) m.emplace(kLow[b], static_cast<uint8_t>(b));
    m.emplace(U'\u2302', 0x7F);
    for (int b = 0x80; b <= 0xFF; ++b) m.emplace(kHigh[b - 0x80], static_cast<uint8_t>(b));
    // Look-alikes people type for the same glyphs.
    m.emplace(U'\u03B2', 0xE1);  // beta for sharp s
    m.emplace(U'\u03BC', 0xE6);  // mu
    m.emplace(U'\u2126', 0xEA);  // ohm sign
    m.emplace(U'\u2211', 0xE4);  // n-ary sum
    m.emplace(U'\u2205', 0xED);  // empty set
    m.emplace(U'\u2208', 0xEE);  // element of
    return m;
  }();
  auto it = reverse.find(u);
  if (it == reverse.end()) return std::nullopt;
  return it->second;
}

char cp437ToAscii(uint8_t b) {
  if (b < 0x20) return kLowAscii[b];
  if (b < 0x7F) return static_cast<char>(b);
  if (b == 0x7F) return '^';
  return kHighAscii[b - 0x80];
}

void appendUtf8(std::string& out, char32_t u) {
  if (u < 0x80) {
    out.push_back(static_cast<char>(u));
  } else if (u < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (u >> 6)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  } else if (u < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (u >> 12)));
    out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (u >> 18)));
    out.push_back(static_cast<char>(0x80 | ((u >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  }
}

std::string cp437ToUtf8(uint8_t b) {
  std::string out;
  appendUtf8(out, cp437ToUnicode(b));
  return out;
}

}  // namespace tavro
