// Reads .hyp source files: directives, topic headers and text lines with
// their inline markup, into topic text bytes.

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <sstream>

#include "platform/cp437.h"
#include "source.h"

namespace tavro::helpc {

namespace {

constexpr std::size_t kMaxOpenLevels = 4;

bool isMarkerByte(uint8_t b) {
  return b <= XREFTOGGLE || b == PAGEBRKMARK || b == LINEBRKMARK;
}

std::string codePointName(char32_t u) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(u));
  return buf;
}

int hexDigit(char32_t c) {
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
  return -1;
}

bool parseNumber(std::string_view s, long& value) {
  if (s.empty() || s.size() > 9) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  std::from_chars(s.data(), s.data() + s.size(), value);
  return true;
}

std::vector<std::string> splitWords(std::string_view s) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] == ' ') ++i;
    std::size_t j = i;
    while (j < s.size() && s[j] != ' ') ++j;
    if (j > i) words.emplace_back(s.substr(i, j - i));
    i = j;
  }
  return words;
}

// The highlight state the window will see while it reads the topic's bytes in
// order: the open toggles, and the two data bytes after INDEXMARKER.
struct ReaderState {
  std::vector<uint8_t> open;
  int dataPending = 0;

  void feed(uint8_t b) {
    if (dataPending > 0) {
      --dataPending;
    } else if (b == INDEXMARKER) {
      dataPending = 2;
    } else if (b == ATTR1TOGGLE || b == ATTR2TOGGLE || b == ATTR3TOGGLE || b == XREFTOGGLE) {
      if (!open.empty() && open.back() == b) {
        open.pop_back();
      } else if (open.size() < kMaxOpenLevels) {
        open.push_back(b);
      }
    }
  }
};

class Parser {
 public:
  Parser(const std::string& fileName, SourceSet& set, Diagnostics& diags)
      : file_(fileName), set_(set), diags_(diags) {}

  void run(std::string_view text);

 private:
  Location at(int column) const { return Location{file_, lineNo_, column}; }
  void directive(std::string_view line);
  void textLine(const std::u32string& cps);
  void finishTopic();
  bool parseName(const std::u32string& cps, std::size_t from, std::string& out);
  bool escapedByte(const std::u32string& cps, std::size_t& i, uint8_t& out);
  SourceTopic* topic() { return inTopic_ ? &set_.topics.back() : nullptr; }

  std::string file_;
  SourceSet& set_;
  Diagnostics& diags_;
  int lineNo_ = 0;
  bool inTopic_ = false;
  bool inHeader_ = false;  // after @topic, before the topic's first text line
  ReaderState reader_;
};

void Parser::run(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo_;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);

    std::u32string cps;
    std::size_t badAt = 0;
    if (!decodeUtf8(raw, cps, badAt)) {
      diags_.error(at(static_cast<int>(badAt) + 1), "malformed UTF-8");
      continue;
    }
    if (raw.starts_with(";;")) continue;
    if (raw.starts_with("@")) {
      directive(raw);
    } else if (inTopic_) {
      textLine(cps);
    } else if (raw.find_first_not_of(' ') != std::string_view::npos) {
      diags_.error(at(1), "text outside a topic (start one with @topic)");
    }
  }
  finishTopic();
}

void Parser::directive(std::string_view line) {
  std::size_t space = line.find(' ');
  std::string_view word = line.substr(0, space);
  std::string_view rest = space == std::string_view::npos ? "" : line.substr(space + 1);
  std::vector<std::string> args = splitWords(rest);
  auto needTopicHeader = [&]() {
    if (!inTopic_) {
      diags_.error(at(1), std::string(word) + " outside a topic");
      return false;
    }
    if (!inHeader_) {
      diags_.error(at(1), std::string(word) + " must come before the topic's first text line");
      return false;
    }
    return true;
  };
  auto noArgs = [&]() {
    if (!args.empty()) diags_.error(at(static_cast<int>(word.size()) + 2), std::string(word) + " takes no argument");
  };

  if (word == "@topic") {
    finishTopic();
    SourceTopic t;
    t.where = at(1);
    if (args.empty() || args.size() > 2) {
      diags_.error(at(1), "@topic needs an id and optionally a number");
    } else {
      t.id = args[0];
      if (!isTopicId(t.id)) {
        diags_.error(at(8), "bad topic id '" + t.id +
                                "' (a lower-case letter, then lower-case letters, digits and -; "
                                "'index' is reserved)");
      }
      if (args.size() == 2) {
        long n = 0;
        if (!parseNumber(args[1], n) || n < 1 || n > kMaxHighestTopic) {
          diags_.error(at(static_cast<int>(line.find(args[1], 8)) + 1),
                       "topic number must be 1 to " + std::to_string(kMaxHighestTopic));
        } else {
          t.pinned = static_cast<uint16_t>(n);
        }
      }
    }
    set_.topics.push_back(std::move(t));
    inTopic_ = true;
    inHeader_ = true;
    reader_ = ReaderState{};
  } else if (word == "@name") {
    if (!needTopicHeader()) return;
    SourceTopic& t = *topic();
    if (t.hasName) diags_.error(at(1), "second @name for this topic");
    std::u32string cps;
    std::size_t bad;
    decodeUtf8(rest, cps, bad);
    std::string name;
    if (parseName(cps, 0, name)) {
      t.hasName = true;
      t.name = std::move(name);
      t.nameWhere = at(7);
    }
  } else if (word == "@nosearch") {
    noArgs();
    if (needTopicHeader()) topic()->noSearch = true;
  } else if (word == "@noindex") {
    noArgs();
    if (needTopicHeader()) topic()->noIndex = true;
  } else if (word == "@page") {
    noArgs();
    SourceTopic* t = topic();
    if (t == nullptr || t->lines.empty() || t->lines.back().pageBreak) {
      diags_.error(at(1), "@page needs a text line before it");
      return;
    }
    t->lines.back().pageBreak = true;
    inHeader_ = false;
  } else if (word == "@width") {
    long n = 0;
    if (args.size() != 1 || !parseNumber(args[0], n) || n < 1 || n > 255) {
      diags_.error(at(8), "@width needs a number from 1 to 255");
    } else if (set_.widthWhere && set_.width != n) {
      diags_.error(at(8), "@width given twice with different values");
    } else {
      set_.width = static_cast<int>(n);
      set_.widthWhere = at(8);
    }
  } else if (word == "@start") {
    if (args.size() != 1) {
      diags_.error(at(1), "@start needs one topic id");
    } else if (set_.start && set_.start->text != args[0]) {
      diags_.error(at(8), "@start given twice");
    } else {
      set_.start = TopicRef{args[0], at(8)};
    }
  } else if (word == "@require") {
    if (args.empty()) diags_.error(at(1), "@require needs topic numbers");
    std::size_t from = 9;
    for (const std::string& a : args) {
      std::size_t col = line.find(a, from);
      from = col + a.size();
      long n = 0;
      if (!parseNumber(a, n) || n < 1 || n > kMaxHighestTopic) {
        diags_.error(at(static_cast<int>(col) + 1), "topic number must be 1 to " + std::to_string(kMaxHighestTopic));
      } else {
        set_.required.emplace_back(static_cast<uint16_t>(n), at(static_cast<int>(col) + 1));
      }
    }
  } else if (word == "@index") {
    if (!set_.indexOrder) {
      set_.indexOrder.emplace();
      set_.indexWhere = at(1);
    }
    std::size_t from = 7;
    for (const std::string& a : args) {
      std::size_t col = line.find(a, from);
      from = col + a.size();
      set_.indexOrder->push_back(TopicRef{a, at(static_cast<int>(col) + 1)});
    }
  } else if (word == "@xlate") {
    XLATEARRAY table{};
    bool ok = !args.empty() && args.size() < table.size() && !set_.xlate;
    for (std::size_t i = 0; ok && i < args.size(); ++i) {
      int hi = args[i].size() == 2 ? hexDigit(args[i][0]) : -1;
      int lo = args[i].size() == 2 ? hexDigit(args[i][1]) : -1;
      ok = hi >= 0 && lo >= 0;
      if (ok) table[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    if (!ok) {
      diags_.error(at(1), "@xlate needs 1 to 15 two-digit hex bytes, once");
    } else {
      set_.xlate = table;
      set_.xlateWhere = at(1);
    }
  } else if (word == "@buffer") {
    long n = 0;
    if (args.size() != 1 || !parseNumber(args[0], n) || n > kMaxBiggestTopic || set_.buffer != 0) {
      diags_.error(at(9), "@buffer needs one number up to " + std::to_string(kMaxBiggestTopic) + ", once");
    } else {
      set_.buffer = static_cast<uint16_t>(n);
      set_.bufferWhere = at(9);
    }
  } else {
    diags_.error(at(1), "unknown directive " + std::string(word) +
                            " (write \\@ for a text line that starts with @)");
  }
}

// Escapes shared by names and text: \\ \{ \} \@ \; and \xHH. i is on the
// backslash and is left on the escape's last character.
bool Parser::escapedByte(const std::u32string& cps, std::size_t& i, uint8_t& out) {
  const int col = static_cast<int>(i) + 1;
  if (i + 1 >= cps.size()) {
    diags_.error(at(col), "backslash at the end of the line");
    return false;
  }
  char32_t c = cps[i + 1];
  if (c == '\\' || c == '{' || c == '}' || c == '@' || c == ';') {
    out = static_cast<uint8_t>(c);
    i += 1;
    return true;
  }
  if (c == 'x') {
    int hi = i + 2 < cps.size() ? hexDigit(cps[i + 2]) : -1;
    int lo = i + 3 < cps.size() ? hexDigit(cps[i + 3]) : -1;
    if (hi < 0 || lo < 0) {
      diags_.error(at(col), "\\x needs two hex digits");
      return false;
    }
    out = static_cast<uint8_t>(hi * 16 + lo);
    i += 3;
    return true;
  }
  diags_.error(at(col), "unknown escape \\" + (c < 0x80 ? std::string(1, static_cast<char>(c)) : codePointName(c)));
  return false;
}

bool Parser::parseName(const std::u32string& cps, std::size_t from, std::string& out) {
  bool ok = true;
  constexpr int kNameColumn = 7;  // after "@name "
  for (std::size_t i = from; i < cps.size(); ++i) {
    uint8_t b = 0;
    if (cps[i] == '\\') {
      if (!escapedByte(cps, i, b)) ok = false;
    } else if (cps[i] == '\t') {
      diags_.error(at(kNameColumn + static_cast<int>(i)), "tab character in a name");
      ok = false;
      continue;
    } else if (auto mapped = unicodeToCp437(cps[i])) {
      b = *mapped;
    } else {
      diags_.error(at(kNameColumn + static_cast<int>(i)),
                   "character " + codePointName(cps[i]) + " is not in code page 437");
      ok = false;
      continue;
    }
    out.push_back(static_cast<char>(b));
  }
  if (out.size() > kMaxNameLength) {
    diags_.error(at(kNameColumn), "name longer than " + std::to_string(kMaxNameLength) + " bytes (" +
                                      std::to_string(out.size()) + ")");
    ok = false;
  }
  return ok;
}

void Parser::textLine(const std::u32string& cps) {
  SourceTopic& t = *topic();
  inHeader_ = false;
  SourceLine line;
  line.where = at(1);

  struct Group {
    uint8_t marker;
    int column;
    bool refused = false;  // already reported when it opened
    int visible = 0;
  };
  std::vector<Group> groups;
  int segment = 0;  // columns since the last line end

  // markup: a byte the window must read as a toggle, never as data.
  auto emit = [&](uint8_t b, bool markup, int col) {
    if (markup && reader_.dataPending > 0) {
      diags_.error(at(col), "markup inside the two data bytes that follow \\x04");
    }
    bool data = reader_.dataPending > 0;
    reader_.feed(b);
    line.bytes.push_back(b);
    if (data) return;
    if (!isMarkerByte(b)) {
      ++segment;
      line.columns = std::max(line.columns, segment);
      for (Group& g : groups) ++g.visible;
    } else if (b == LINEBRKMARK || b == PAGEBRKMARK) {
      segment = 0;  // a raw line end: the window starts a new line here
    }
  };
  // False when the window would not open a level for the group's toggle.
  auto open = [&](uint8_t marker, int col) {
    if (reader_.open.size() >= kMaxOpenLevels) {
      diags_.error(at(col), "more than four highlight levels open");
      return false;
    }
    if (!reader_.open.empty() && reader_.open.back() == marker) {
      diags_.error(at(col), "a group directly inside a group of the same kind would close it");
      return false;
    }
    return true;
  };

  for (std::size_t i = 0; i < cps.size(); ++i) {
    const char32_t c = cps[i];
    const int col = static_cast<int>(i) + 1;
    if (c == '\\') {
      uint8_t b;
      if (escapedByte(cps, i, b)) emit(b, false, col);
    } else if (c == '{') {
      char32_t kind = i + 1 < cps.size() ? cps[i + 1] : 0;
      if ((kind == 'a' || kind == 'b' || kind == 'c') && i + 2 < cps.size() && cps[i + 2] == ':') {
        uint8_t marker = static_cast<uint8_t>(ATTR1TOGGLE + (kind - 'a'));
        bool opened = open(marker, col);
        emit(marker, true, col);
        groups.push_back({marker, col, !opened});
        i += 2;
      } else if (kind == '@') {
        std::size_t colon = cps.find(U':', i + 2);
        if (colon == std::u32string::npos) {
          diags_.error(at(col), "cross-reference without ':' after its target");
          break;
        }
        std::string target;
        for (std::size_t k = i + 2; k < colon; ++k) {
          target.push_back(cps[k] < 0x80 ? static_cast<char>(cps[k]) : '?');
        }
        bool opened = open(XREFTOGGLE, col);
        emit(INDEXMARKER, true, col);
        line.xrefs.push_back({line.bytes.size(), TopicRef{target, at(col + 2)}});
        emit(0, false, col);
        emit(0, false, col);
        emit(XREFTOGGLE, true, col);
        groups.push_back({XREFTOGGLE, col, !opened});
        i = colon;
      } else {
        diags_.error(at(col), "'{' starts no group ({a: {b: {c: {@target:); write \\{ for the character");
      }
    } else if (c == '}') {
      if (groups.empty()) {
        diags_.error(at(col), "'}' closes no group; write \\} for the character");
        continue;
      }
      Group g = groups.back();
      groups.pop_back();
      if (g.marker == XREFTOGGLE && g.visible == 0) {
        diags_.error(at(g.column), "empty cross-reference text");
      }
      if (!g.refused && (reader_.open.empty() || reader_.open.back() != g.marker)) {
        diags_.error(at(col), "a raw toggle byte inside this group breaks its nesting");
      }
      emit(g.marker, true, col);
    } else if (c == '\t') {
      diags_.error(at(col), "tab character (use spaces)");
    } else if (auto mapped = unicodeToCp437(c)) {
      if (isMarkerByte(*mapped)) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%02X", *mapped);
        diags_.error(at(col), "character " + codePointName(c) + " stands for a markup byte; write \\x" +
                                  buf + " if that byte is meant");
      } else {
        emit(*mapped, false, col);
      }
    } else {
      diags_.error(at(col), "character " + codePointName(c) + " is not in code page 437");
    }
  }
  for (const Group& g : groups) {
    diags_.error(at(g.column), "group not closed on its line");
  }
  if (reader_.dataPending > 0) {
    diags_.error(at(static_cast<int>(cps.size())), "\\x04 needs its two data bytes on the same line");
    reader_.dataPending = 0;
  }
  t.lines.push_back(std::move(line));
}

void Parser::finishTopic() {
  if (!inTopic_) return;
  auto& lines = set_.topics.back().lines;
  while (!lines.empty() && lines.back().bytes.empty()) lines.pop_back();
  inTopic_ = false;
  inHeader_ = false;
}

}  // namespace

bool isTopicId(std::string_view s) {
  if (s.empty() || s == "index" || s[0] < 'a' || s[0] > 'z') return false;
  for (char c : s) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
  }
  return true;
}

bool decodeUtf8(std::string_view s, std::u32string& out, std::size_t& badAt) {
  out.clear();
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b0 = static_cast<uint8_t>(s[i]);
    int extra = b0 < 0x80 ? 0 : (b0 >> 5) == 0x6 ? 1 : (b0 >> 4) == 0xE ? 2 : (b0 >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || (extra > 0 && i + static_cast<std::size_t>(extra) >= s.size())) {
      badAt = out.size();
      return false;
    }
    char32_t u = extra == 0 ? b0 : (b0 & (0x3F >> extra));
    for (int k = 1; k <= extra; ++k) {
      const auto bk = static_cast<uint8_t>(s[i + k]);
      if ((bk & 0xC0) != 0x80) {
        badAt = out.size();
        return false;
      }
      u = (u << 6) | (bk & 0x3F);
    }
    out.push_back(u);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return true;
}

void parseSource(const std::string& fileName, std::string_view text, SourceSet& set,
                 Diagnostics& diags) {
  Parser(fileName, set, diags).run(text);
}

}  // namespace tavro::helpc
