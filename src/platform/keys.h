#pragma once
// Key words: scan code in the high byte, character in the low byte; extended
// keys have a zero low byte. Mouse buttons read as keys have their own words.

#include <cstdint>

namespace tavro {

inline constexpr uint16_t F1 = 0x3B00;
inline constexpr uint16_t F2 = 0x3C00;
inline constexpr uint16_t F3 = 0x3D00;
inline constexpr uint16_t F4 = 0x3E00;
inline constexpr uint16_t F5 = 0x3F00;
inline constexpr uint16_t F6 = 0x4000;
inline constexpr uint16_t F7 = 0x4100;
inline constexpr uint16_t F8 = 0x4200;
inline constexpr uint16_t F9 = 0x4300;
inline constexpr uint16_t F10 = 0x4400;
inline constexpr uint16_t UPARROW = 0x4800;
inline constexpr uint16_t DOWNARROW = 0x5000;
inline constexpr uint16_t LEFTARROW = 0x4B00;
inline constexpr uint16_t RIGHTARROW = 0x4D00;
inline constexpr uint16_t PAGEUP = 0x4900;
inline constexpr uint16_t PAGEDOWN = 0x5100;
inline constexpr uint16_t CTRL_LEFTARROW = 0x7300;
inline constexpr uint16_t CTRL_RIGHTARROW = 0x7400;
inline constexpr uint16_t ENTER = 0x1C0D;
inline constexpr uint16_t ESCAPE = 0x011B;
inline constexpr uint16_t TAB = 0x0F09;
inline constexpr uint16_t YESUPPER = 0x1559;
inline constexpr uint16_t YESLOWER = 0x1579;
inline constexpr uint16_t NOUPPER = 0x314E;
inline constexpr uint16_t NOLOWER = 0x316E;
inline constexpr uint16_t LEFTMOUSEBUTTON = 0xEF00;
inline constexpr uint16_t RIGHTMOUSEBUTTON = 0xEE00;

// Mouse buttons as the mouse services name them.
inline constexpr uint16_t MOUSELFT = 0xEF00;
inline constexpr uint16_t MOUSERT = 0xEE00;
inline constexpr uint16_t MOUSEBOTH = 0xED00;

// Further keys the help window and the console use.
inline constexpr uint16_t HOMEKEY = 0x4700;
inline constexpr uint16_t ENDKEY = 0x4F00;
inline constexpr uint16_t INSERTKEY = 0x5200;
inline constexpr uint16_t DELETEKEY = 0x5300;
inline constexpr uint16_t SHIFTTAB = 0x0F00;
inline constexpr uint16_t CTRLHOME = 0x7700;
inline constexpr uint16_t CTRLEND = 0x7500;
inline constexpr uint16_t CTRLPAGEUP = 0x8400;
inline constexpr uint16_t CTRLPAGEDOWN = 0x7600;
inline constexpr uint16_t ALTF1 = 0x6800;
inline constexpr uint16_t BACKSPACEKEY = 0x0E08;

// The key word a PC keyboard gives for a printable or Ctrl character
// (US layout): scan code of the key in the high byte, the character low.
uint16_t keyWordForChar(uint8_t ch);

// Key word of Ctrl plus a letter ('a'..'z').
uint16_t ctrlKey(char letter);

}  // namespace tavro
