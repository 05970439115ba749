#include "platform/term_keydecoder.h"

#include "platform/cp437.h"
#include "platform/keys.h"

namespace tavro {

namespace {

constexpr int kEsc = 0x1B;

// Keys that combine with Shift, Ctrl and Alt, and their PC scan codes.
enum Named : uint8_t {
  NF1, NF2, NF3, NF4, NF5, NF6, NF7, NF8, NF9, NF10, NF11, NF12,
  NUp, NDown, NLeft, NRight, NHome, NEnd, NPageUp, NPageDown, NInsert, NDelete,
};

struct Scans {
  uint8_t plain, shift, ctrl, alt;
};

constexpr Scans kScans[] = {
    {0x3B, 0x54, 0x5E, 0x68}, {0x3C, 0x55, 0x5F, 0x69}, {0x3D, 0x56, 0x60, 0x6A},
    {0x3E, 0x57, 0x61, 0x6B}, {0x3F, 0x58, 0x62, 0x6C}, {0x40, 0x59, 0x63, 0x6D},
    {0x41, 0x5A, 0x64, 0x6E}, {0x42, 0x5B, 0x65, 0x6F}, {0x43, 0x5C, 0x66, 0x70},
    {0x44, 0x5D, 0x67, 0x71}, {0x85, 0x87, 0x89, 0x8B}, {0x86, 0x88, 0x8A, 0x8C},
    {0x48, 0x48, 0x8D, 0x98}, {0x50, 0x50, 0x91, 0xA0}, {0x4B, 0x4B, 0x73, 0x9B},
    {0x4D, 0x4D, 0x74, 0x9D}, {0x47, 0x47, 0x77, 0x97}, {0x4F, 0x4F, 0x75, 0x9F},
    {0x49, 0x49, 0x84, 0x99}, {0x51, 0x51, 0x76, 0xA1}, {0x52, 0x52, 0x92, 0xA2},
    {0x53, 0x53, 0x93, 0xA3},
};

enum Mods : unsigned { kShift = 1, kAlt = 2, kCtrl = 4 };

// xterm's modifier parameter is 1 plus a bit set: 1 Shift, 2 Alt, 4 Ctrl,
// 8 Meta (taken as Alt).
unsigned xtermMods(int param) {
  if (param < 2 || param > 16) return 0;
  unsigned bits = static_cast<unsigned>(param - 1);
  return (bits & 7u) | ((bits & 8u) ? kAlt : 0u);
}

uint16_t namedKey(Named key, unsigned mods) {
  const Scans& s = kScans[key];
  uint8_t scan = (mods & kCtrl) ? s.ctrl : (mods & kAlt) ? s.alt : (mods & kShift) ? s.shift : s.plain;
  return static_cast<uint16_t>(scan << 8);
}

DecodedInput needMore() { return {}; }

DecodedInput reject(std::size_t length) { return {DecodeStatus::Rejected, length, {}}; }

DecodedInput ignore(std::size_t length) { return {DecodeStatus::Accepted, length, {}}; }

DecodedInput acceptKey(std::size_t length, uint16_t key) {
  return {DecodeStatus::Accepted, length, {InputEvent::Kind::Key, key, 0, 0}};
}

DecodedInput cut(std::size_t length, bool settle) { return settle ? reject(length) : needMore(); }

// A mouse report: the button code of the terminal (0 left, 1 middle, 2
// right, 3 release; 32 motion, 64 and up the wheel) and a 1-based cell.
DecodedInput mouseReport(std::size_t length, int code, int col, int row, bool release) {
  if (release || code < 0 || (code & (32 | 64 | 128)) || col < 1 || row < 1) return ignore(length);
  uint16_t button = 0;
  switch (code & 3) {
    case 0: button = MOUSELFT; break;
    case 1: button = MOUSEBOTH; break;
    case 2: button = MOUSERT; break;
    default: return ignore(length);
  }
  return {DecodeStatus::Accepted, length, {InputEvent::Kind::Mouse, button, col, row}};
}

// Alt plus a printable character: the key's scan code alone, as a PC
// keyboard gives it (the number row has Alt codes of its own).
DecodedInput altChar(std::size_t length, uint8_t ch) {
  if (ch >= '1' && ch <= '9') return acceptKey(length, static_cast<uint16_t>((0x78 + ch - '1') << 8));
  if (ch == '0') return acceptKey(length, 0x8100);
  if (ch == '-') return acceptKey(length, 0x8200);
  if (ch == '=') return acceptKey(length, 0x8300);
  uint16_t scan = keyWordForChar(ch) & 0xFF00;
  return scan ? acceptKey(length, scan) : ignore(length);
}

class View {
 public:
  explicit View(const ByteSource& src) : src_(src) {}
  // The byte at `i`, or -1 when it has not arrived.
  int at(std::size_t i) const { return i < src_.available() ? src_.peek(i) : -1; }

 private:
  const ByteSource& src_;
};

struct Sequence {
  int marker = 0;        // '<', '=', '>' or '?' before the parameters
  int params[4] = {-1, -1, -1, -1};
  int count = 0;         // parameters seen (at most 4 are kept)
  int intermediate = 0;
  int final = 0;
  std::size_t end = 0;   // one past the final byte
};

// Reads parameters, intermediates and the final byte from `i` on; garbage
// of any length ends at the first byte that cannot belong to a sequence. Returns
// NeedMore or Rejected as a DecodedInput, or Accepted with `seq` filled.
DecodedInput readSequence(const View& v, std::size_t i, bool allowMarker,
                          bool settle, Sequence& seq) {
  int c = v.at(i);
  if (allowMarker && (c == '<' || c == '=' || c == '>' || c == '?')) {
    seq.marker = c;
    c = v.at(++i);
  }
  bool inParam = false;
  int value = -1;
  while (c >= '0' && c <= ';') {
    if (c == ';' || c == ':') {
      if (seq.count < 4) seq.params[seq.count] = value;
      ++seq.count;
      value = -1;
      inParam = false;
    } else {
      value = (value < 0 ? 0 : value) * 10 + (c - '0');
      if (value > 99999) value = 99999;
      inParam = true;
    }
    c = v.at(++i);
  }
  if (inParam || seq.count > 0) {
    if (seq.count < 4) seq.params[seq.count] = value;
    ++seq.count;
  }
  // rxvt ends a shifted key with '$', which is otherwise an intermediate.
  if (c == '$' && seq.count > 0 && seq.marker == 0) {
    seq.final = c;
    seq.end = i + 1;
    return {DecodeStatus::Accepted, seq.end, {}};
  }
  while (c >= 0x20 && c <= 0x2F) {
    seq.intermediate = c;
    c = v.at(++i);
  }
  if (c < 0) return cut(i, settle);
  if (c < 0x40 || c > 0x7E) return reject(i);  // not a sequence after all
  seq.final = c;
  seq.end = i + 1;
  return {DecodeStatus::Accepted, seq.end, {}};
}

int param(const Sequence& s, int index, int missing) {
  if (index >= s.count || index >= 4 || s.params[index] < 0) return missing;
  return s.params[index];
}

// The modifier of a cursor or F1-F4 key: "1;m", or a lone "m" that some
// terminals send.
unsigned cursorMods(const Sequence& s) {
  if (s.count >= 2) return xtermMods(param(s, 1, 1));
  if (s.count == 1) return xtermMods(param(s, 0, 1));
  return 0;
}

bool cursorFinal(int final, Named& key) {
  switch (final) {
    case 'A': key = NUp; return true;
    case 'B': key = NDown; return true;
    case 'C': key = NRight; return true;
    case 'D': key = NLeft; return true;
    case 'H': key = NHome; return true;
    case 'F': key = NEnd; return true;
    case 'P': key = NF1; return true;
    case 'Q': key = NF2; return true;
    case 'R': key = NF3; return true;
    case 'S': key = NF4; return true;
    default: return false;
  }
}

// The keys sent as "CSI code ~": VT220 editing keys, F-keys, rxvt's Home
// and End (7, 8) and its shifted F3-F10 (25-34).
DecodedInput tildeKey(std::size_t length, int code, unsigned mods) {
  Named key;
  switch (code) {
    case 1: case 7: key = NHome; break;
    case 2: key = NInsert; break;
    case 3: key = NDelete; break;
    case 4: case 8: key = NEnd; break;
    case 5: key = NPageUp; break;
    case 6: key = NPageDown; break;
    case 11: case 12: case 13: case 14: case 15:
      key = static_cast<Named>(NF1 + code - 11);
      break;
    case 17: case 18: case 19: case 20: case 21:
      key = static_cast<Named>(NF6 + code - 17);
      break;
    case 23: key = NF11; break;
    case 24: key = NF12; break;
    case 25: case 26:
      return acceptKey(length, namedKey(static_cast<Named>(NF3 + code - 25), mods | kShift));
    case 28: case 29:
      return acceptKey(length, namedKey(static_cast<Named>(NF5 + code - 28), mods | kShift));
    case 31: case 32: case 33: case 34:
      return acceptKey(length, namedKey(static_cast<Named>(NF7 + code - 31), mods | kShift));
    case 200: case 201: return ignore(length);  // paste brackets
    default: return reject(length);
  }
  return acceptKey(length, namedKey(key, mods));
}

DecodedInput interpretCsi(const Sequence& s, unsigned extraMods) {
  std::size_t len = s.end;
  if (s.marker == '<') {
    if ((s.final == 'M' || s.final == 'm') && s.count >= 3) {
      return mouseReport(len, param(s, 0, -1), param(s, 1, 0), param(s, 2, 0), s.final == 'm');
    }
    return reject(len);
  }
  if (s.marker != 0 || s.intermediate != 0) return reject(len);  // replies we never asked for
  Named key;
  switch (s.final) {
    case '~': return tildeKey(len, param(s, 0, 1), xtermMods(param(s, 1, 1)) | extraMods);
    case '^': return tildeKey(len, param(s, 0, 1), kCtrl | extraMods);
    case '$': return tildeKey(len, param(s, 0, 1), kShift | extraMods);
    case '@': return tildeKey(len, param(s, 0, 1), kCtrl | kShift | extraMods);
    case 'Z': return acceptKey(len, SHIFTTAB);
    case 'a': return acceptKey(len, namedKey(NUp, kShift | extraMods));
    case 'b': return acceptKey(len, namedKey(NDown, kShift | extraMods));
    case 'c': return acceptKey(len, namedKey(NRight, kShift | extraMods));
    case 'd': return acceptKey(len, namedKey(NLeft, kShift | extraMods));
    case 'E': case 'G': return ignore(len);  // the keypad's centre key
    case 'I': case 'O': return ignore(len);  // focus in and out
    case 'M':
      if (s.count >= 3) {  // urxvt's decimal report, button code plus 32
        return mouseReport(len, param(s, 0, 0) - 32, param(s, 1, 0), param(s, 2, 0), false);
      }
      return reject(len);
    default:
      if (cursorFinal(s.final, key)) return acceptKey(len, namedKey(key, cursorMods(s) | extraMods));
      return reject(len);
  }
}

DecodedInput interpretSs3(const Sequence& s, unsigned extraMods) {
  std::size_t len = s.end;
  if (s.intermediate != 0) return reject(len);
  Named key;
  if (cursorFinal(s.final, key)) return acceptKey(len, namedKey(key, cursorMods(s) | extraMods));
  switch (s.final) {
    case 'a': return acceptKey(len, namedKey(NUp, kCtrl));
    case 'b': return acceptKey(len, namedKey(NDown, kCtrl));
    case 'c': return acceptKey(len, namedKey(NRight, kCtrl));
    case 'd': return acceptKey(len, namedKey(NLeft, kCtrl));
    case 'E': return ignore(len);
    case 'I': return acceptKey(len, TAB);
    case 'M': return acceptKey(len, ENTER);
    case 'X': return acceptKey(len, keyWordForChar('='));
    default: break;
  }
  // The application keypad: j * k + l , m - n . o / and p-y the digits.
  static constexpr char kKeypad[] = "*+,-./0123456789";
  if (s.final >= 'j' && s.final <= 'y') {
    return acceptKey(len, keyWordForChar(static_cast<uint8_t>(kKeypad[s.final - 'j'])));
  }
  return reject(len);
}

// After "ESC [" at `base`.
DecodedInput decodeCsi(const View& v, std::size_t base, unsigned extraMods, bool settle) {
  std::size_t i = base + 2;
  int c = v.at(i);
  if (c == '[') {  // the Linux console's F1-F5: ESC [ [ A .. E
    int k = v.at(i + 1);
    if (k < 0) return cut(i + 1, settle);
    if (k >= 'A' && k <= 'E') return acceptKey(i + 2, namedKey(static_cast<Named>(NF1 + k - 'A'), extraMods));
    return reject(i + 1);
  }
  if (c == 'M') {  // X10 mouse: three bytes, each the value plus 32
    if (v.at(i + 3) < 0) {
      std::size_t have = i + 1;
      while (have < i + 4 && v.at(have) >= 0) ++have;
      return cut(have, settle);
    }
    return mouseReport(i + 4, v.at(i + 1) - 32, v.at(i + 2) - 32, v.at(i + 3) - 32, false);
  }
  Sequence seq;
  DecodedInput read = readSequence(v, i, true, settle, seq);
  if (read.status != DecodeStatus::Accepted) return read;
  return interpretCsi(seq, extraMods);
}

// After "ESC O" at `base`.
DecodedInput decodeSs3(const View& v, std::size_t base, unsigned extraMods, bool settle) {
  Sequence seq;
  DecodedInput read = readSequence(v, base + 2, false, settle, seq);
  if (read.status != DecodeStatus::Accepted) return read;
  return interpretSs3(seq, extraMods);
}

// `base` holds ESC.
DecodedInput decodeEscape(const View& v, std::size_t base, unsigned extraMods, bool settle) {
  int b1 = v.at(base + 1);
  if (b1 < 0) return settle ? acceptKey(base + 1, ESCAPE) : needMore();
  if (b1 == '[' || b1 == 'O') {
    if (v.at(base + 2) < 0 && settle) {
      return base == 0 ? altChar(2, static_cast<uint8_t>(b1)) : reject(base + 2);
    }
    return b1 == '[' ? decodeCsi(v, base, extraMods, settle) : decodeSs3(v, base, extraMods, settle);
  }
  if (b1 == kEsc && base == 0) {
    // rxvt sends Alt with a key as ESC before the key's own sequence.
    int b2 = v.at(2);
    if (b2 < 0) return settle ? acceptKey(1, ESCAPE) : needMore();
    if (b2 == '[' || b2 == 'O') return decodeEscape(v, 1, kAlt, settle);
    return acceptKey(1, ESCAPE);
  }
  if (base == 0 && b1 >= 0x20 && b1 < 0x7F) return altChar(2, static_cast<uint8_t>(b1));
  // Esc followed by a control or a non-ASCII byte: Esc, then that byte alone.
  return acceptKey(base + 1, ESCAPE);
}

DecodedInput decodeUtf8(const View& v, bool settle) {
  int b0 = v.at(0);
  std::size_t n = 0;
  char32_t cp = 0;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    n = 2;
    cp = static_cast<char32_t>(b0 & 0x1F);
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    n = 3;
    cp = static_cast<char32_t>(b0 & 0x0F);
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    n = 4;
    cp = static_cast<char32_t>(b0 & 0x07);
  } else {
    return reject(1);
  }
  for (std::size_t i = 1; i < n; ++i) {
    int b = v.at(i);
    if (b < 0) return cut(i, settle);
    if ((b & 0xC0) != 0x80) return reject(i);
    cp = cp << 6 | static_cast<char32_t>(b & 0x3F);
  }
  std::optional<uint8_t> byte = unicodeToCp437(cp);
  if (!byte || cp < 0x80) return reject(n);
  // A character typed by its code: no scan code, as Alt with the keypad gives.
  return acceptKey(n, *byte);
}

}  // namespace

DecodedInput decodeInput(ByteSource& src, const DecodeOptions& options) {
  View v(src);
  int b0 = v.at(0);
  DecodedInput result;
  if (b0 < 0) {
    return needMore();
  } else if (b0 == kEsc) {
    result = decodeEscape(v, 0, 0, options.settle);
  } else if (b0 == 0x7F) {
    result = acceptKey(1, BACKSPACEKEY);
  } else if (b0 == 0x00) {
    result = acceptKey(1, 0x0300);  // Ctrl-@ (Ctrl-2)
  } else if (b0 < 0x80) {
    result = acceptKey(1, keyWordForChar(static_cast<uint8_t>(b0)));
  } else if (options.utf8) {
    result = decodeUtf8(v, options.settle);
  } else {
    result = reject(1);
  }
  if (result.status != DecodeStatus::NeedMore) src.consume(result.length);
  return result;
}

}  // namespace tavro
