#include "platform/keys.h"

#include <array>

namespace tavro {

namespace {

// Scan codes of the US keyboard's keys for the letters and the number row.
constexpr std::array<uint8_t, 26> kLetterScan = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

uint8_t scanForPunctuation(uint8_t ch) {
  switch (ch) {
    case '1': case '!': return 0x02;
    case '2': case '@': return 0x03;
    case '3': case '#': return 0x04;
    case '4': case '$': return 0x05;
    case '5': case '%': return 0x06;
    case '6': case '^': return 0x07;
    case '7': case '&': return 0x08;
    case '8': case '*': return 0x09;
    case '9': case '(': return 0x0A;
    case '0': case ')': return 0x0B;
    case '-': case '_': return 0x0C;
    case '=': case '+': return 0x0D;
    case '[': case '{': return 0x1A;
    case ']': case '}': return 0x1B;
    case ';': case ':': return 0x27;
    case '\'': case '"': return 0x28;
    case '`': case '~': return 0x29;
    case '\\': case '|': return 0x2B;
    case ',': case '<': return 0x33;
    case '.': case '>': return 0x34;
    case '/': case '?': return 0x35;
    case ' ': return 0x39;
    case 0x08: return 0x0E;
    case 0x09: return 0x0F;
    case 0x0D: return 0x1C;
    case 0x1B: return 0x01;
    default: return 0;
  }
}

}  // namespace

uint16_t keyWordForChar(uint8_t ch) {
  uint8_t scan = 0;
  if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')) {
    scan = kLetterScan[(ch | 0x20) - 'a'];
  } else if (ch >= 1 && ch <= 26 && ch != 0x08 && ch != 0x09 && ch != 0x0D) {
    scan = kLetterScan[ch - 1];  // Ctrl plus a letter
  } else {
    scan = scanForPunctuation(ch);
  }
  return static_cast<uint16_t>(scan << 8 | ch);
}

uint16_t ctrlKey(char letter) {
  int index = (static_cast<unsigned char>(letter) | 0x20) - 'a';
  if (index < 0 || index >= 26) return 0;
  return static_cast<uint16_t>(kLetterScan[index] << 8 | (index + 1));
}

}  // namespace tavro
