#pragma once
// How a PC text attribute looks on a terminal: colours chosen for the
// terminal's colour depth, or the renditions of a monochrome display.
// Pure: the terminal backend turns a TermStyle into its library's calls.

#include <cstdint>
#include <ostream>
#include <utility>
#include <vector>

namespace tavro {

enum class ColorDepth : uint8_t {
  Mono,      // no colour: normal, bold, reverse, underline
  Ansi8,     // eight colours; PC colours 8-15 are the eight in bold
  Ansi16,    // sixteen colours; PC colours 8-15 are the bright ones
  Xterm256,  // the 256-colour palette; each PC colour is its nearest entry
};

// The depth for a terminal with `colors` colours (terminfo's count, -1 or 0
// when it has none). `noColor` forces monochrome.
ColorDepth colorDepthFor(int colors, bool noColor);

struct TermStyle {
  int fg = -1;  // terminal colour number; -1 in monochrome
  int bg = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool underline = false;
  bool hidden = false;  // the cell shows as a blank
  friend bool operator==(const TermStyle&, const TermStyle&) = default;
};
std::ostream& operator<<(std::ostream& os, const TermStyle& s);

// Attribute byte: bits 0-3 foreground, 4-6 background, 7 blink.
TermStyle styleForAttr(uint8_t attr, ColorDepth depth, bool canBlink);

struct Rgb {
  int r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The VGA text palette, PC colours 0-15.
Rgb vgaColor(int pc);
// The ANSI colour number (0 black, 1 red, 2 green, 3 yellow, 4 blue, 5
// magenta, 6 cyan, 7 white) of PC colour 0-7.
int ansiColor(int pc);
// The colour of xterm's 256-colour palette at `index` (16-255).
Rgb xterm256Rgb(int index);
// The entry of 16-255 nearest to `c`; the first 16 are left out because
// every terminal theme sets them differently.
int nearestXterm256(Rgb c);
// nearestXterm256(vgaColor(pc)), from a table built once.
int xterm256ForPc(int pc);

// Colour pairs (foreground, background) numbered from 1 as they are first
// asked for, up to a capacity; pair 0 is the terminal's default and is not
// handed out. When the table is full, a pair with the same background
// stands in, or pair 1.
class ColorPairs {
 public:
  explicit ColorPairs(int capacity) : capacity_(capacity) {}
  // The pair for (fg, bg); `created` is set when it is new and must be
  // defined on the terminal.
  int pairFor(int fg, int bg, bool& created);
  int size() const { return static_cast<int>(pairs_.size()); }
  void clear() { pairs_.clear(); }

 private:
  int capacity_;  // pairs numbered below this exist
  std::vector<std::pair<int, int>> pairs_;  // pair n at index n-1
};

}  // namespace tavro
