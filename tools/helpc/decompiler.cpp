// Writes source that compiles back to a given help file: topic texts turned
// back into lines with braces, names and flags, and the directives that pin
// whatever the compiler would otherwise choose differently.

#include "decompiler.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "compiler.h"
#include "help/decompress.h"
#include "platform/cp437.h"
#include "platform/tkstring.h"

namespace tavro::helpc {

namespace {

bool isMarkerByte(uint8_t b) { return b <= XREFTOGGLE || b == PAGEBRKMARK || b == LINEBRKMARK; }
bool isToggle(uint8_t b) {
  return b == ATTR1TOGGLE || b == ATTR2TOGGLE || b == ATTR3TOGGLE || b == XREFTOGGLE;
}

std::string hexEscape(uint8_t b) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "\\x%02X", b);
  return buf;
}

// One character byte as source: itself, its glyph, or an escape.
std::string charSource(uint8_t b) {
  if (b == '{' || b == '}' || b == '\\') return std::string("\\") + static_cast<char>(b);
  if (b >= 0x20 && b < 0x7F) return std::string(1, static_cast<char>(b));
  if (isMarkerByte(b) || b == 0xFF) return hexEscape(b);
  const char32_t u = cp437ToUnicode(b);
  auto back = unicodeToCp437(u);
  if (!back || *back != b) return hexEscape(b);
  return cp437ToUtf8(b);
}

// Guards a source line: a leading @ or ;; and a trailing blank must survive.
std::string guardLine(std::string line) {
  if (line.starts_with("@")) line.insert(0, "\\");
  if (line.starts_with(";;")) line.insert(0, "\\");
  if (line.ends_with(" ")) line.replace(line.size() - 1, 1, "\\x20");
  return line;
}

std::string slug(const std::string& name) {
  std::string s;
  for (char c : name) {
    char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    bool keep = (lower >= 'a' && lower <= 'z') || (lower >= '0' && lower <= '9');
    if (keep) {
      s.push_back(lower);
    } else if (!s.empty() && s.back() != '-') {
      s.push_back('-');
    }
  }
  while (!s.empty() && s.back() == '-') s.pop_back();
  while (!s.empty() && !(s[0] >= 'a' && s[0] <= 'z')) s.erase(0, 1);
  if (s.size() > 40) s.resize(40);
  while (!s.empty() && s.back() == '-') s.pop_back();
  return s;
}

// The text bytes a topic's source must produce: the decoded bytes without
// the pad byte that an odd code count leaves after SECTENDMARK.
std::vector<uint8_t> sourceText(const std::vector<uint8_t>& decoded, const XLATEARRAY& table) {
  const std::size_t n = decoded.size();
  if (n >= 2 && decoded[n - 2] == SECTENDMARK && decoded[n - 1] == table[0]) {
    std::span<const uint8_t> head(decoded.data(), n - 1);
    if (codeCount(head, table) % 2 == 1) return {decoded.begin(), decoded.end() - 1};
  }
  return decoded;
}

class TopicWriter {
 public:
  TopicWriter(const std::vector<uint8_t>& text, const std::map<uint16_t, std::string>& ids)
      : text_(text), ids_(ids) {}

  // Source lines of the text, with "@page" lines after page breaks.
  std::vector<std::string> lines();

 private:
  void analyse();
  std::string lineSource(std::size_t from, std::size_t to);

  const std::vector<uint8_t>& text_;
  const std::map<uint16_t, std::string>& ids_;
  std::vector<bool> data_;               // the two bytes after an INDEXMARKER
  std::map<std::size_t, std::size_t> partner_;  // toggle pairs, both ways
  std::vector<std::size_t> breaks_;      // positions of the line ends
};

void TopicWriter::analyse() {
  data_.assign(text_.size(), false);
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < text_.size(); ++i) {
    const uint8_t b = text_[i];
    if (b == INDEXMARKER) {
      for (std::size_t k = i + 1; k <= i + 2 && k < text_.size(); ++k) data_[k] = true;
      i += 2;
    } else if (isToggle(b)) {
      if (!open.empty() && text_[open.back()] == b) {
        partner_[open.back()] = i;
        partner_[i] = open.back();
        open.pop_back();
      } else if (open.size() < 4) {
        open.push_back(i);
      }
    } else if (b == LINEBRKMARK || b == PAGEBRKMARK) {
      breaks_.push_back(i);
    }
  }
}

std::string TopicWriter::lineSource(std::size_t from, std::size_t to) {
  // Cross-references written as {@target:...}: INDEXMARKER, the number, an
  // opening XREFTOGGLE closed on the same line, some visible text between,
  // and a target the source can name.
  std::set<std::size_t> xrefOpen, xrefClose;
  for (std::size_t i = from; i + 3 < to; ++i) {
    if (data_[i] || text_[i] != INDEXMARKER || text_[i + 3] != XREFTOGGLE) continue;
    auto closer = partner_.find(i + 3);
    if (closer == partner_.end() || closer->second <= i + 3 || closer->second >= to) continue;
    const uint16_t target = getLE16(&text_[i + 1]);
    if (target != XREFFORINDEX && !ids_.count(target)) continue;
    bool visible = false;
    for (std::size_t k = i + 4; k < closer->second; ++k) {
      visible = visible || (!data_[k] && !isMarkerByte(text_[k]));
    }
    if (!visible) continue;
    xrefOpen.insert(i);
    xrefClose.insert(closer->second);
  }

  std::string out;
  for (std::size_t i = from; i < to; ++i) {
    const uint8_t b = text_[i];
    if (xrefOpen.count(i)) {
      const uint16_t target = getLE16(&text_[i + 1]);
      out += "{@" + (target == XREFFORINDEX ? std::string("index") : ids_.at(target)) + ":";
      i += 3;
      continue;
    }
    if (xrefClose.count(i)) {
      out += "}";
      continue;
    }
    if (data_[i]) {
      out += hexEscape(b);
      continue;
    }
    auto pair = partner_.find(i);
    const bool paired = pair != partner_.end() && pair->second >= from && pair->second < to;
    if (b != XREFTOGGLE && isToggle(b) && paired) {
      out += pair->second > i ? std::string("{") + static_cast<char>('a' + (b - ATTR1TOGGLE)) + ":"
                              : std::string("}");
    } else {
      out += charSource(b);
    }
  }
  return out;
}

std::vector<std::string> TopicWriter::lines() {
  analyse();
  std::vector<std::string> out;
  // The last byte is the topic's SECTENDMARK; a text without one cannot come
  // from source, and is written whole (the check after decompiling says so).
  std::size_t end = text_.size();
  if (end > 0 && text_[end - 1] == SECTENDMARK && !data_[end - 1]) --end;
  // An empty last line would be dropped as a blank line: its break then
  // stays in the line before as an escape.
  std::vector<std::size_t> breaks;
  for (std::size_t b : breaks_) {
    if (b < end) breaks.push_back(b);
  }
  if (!breaks.empty() && breaks.back() + 1 == end) breaks.pop_back();

  std::size_t from = 0;
  for (std::size_t b : breaks) {
    out.push_back(guardLine(lineSource(from, b)));
    if (text_[b] == PAGEBRKMARK) out.push_back("@page");
    from = b + 1;
  }
  out.push_back(guardLine(lineSource(from, end)));
  if (end == text_.size()) out.back() += "\\x00";  // no end marker of its own: never from helpc
  return out;
}

std::string nameSource(const std::string& name) {
  std::string out;
  for (char c : name) {
    const auto b = static_cast<uint8_t>(c);
    out += (b == '{' || b == '}') ? std::string(1, c) : charSource(b);
  }
  if (out.ends_with(" ")) out.replace(out.size() - 1, 1, "\\x20");
  return out;
}

}  // namespace

std::string decompileImage(const HelpImage& image) {
  const HELPHEADER& h = image.header;
  std::set<uint16_t> inIndex(image.index.begin(), image.index.end());

  std::vector<std::vector<uint8_t>> texts(image.topics.size());
  std::set<uint16_t> wanted;
  for (const ImageTopic& t : image.topics) {
    if (t.entry.START != NOHELPAVAILABLE) texts[t.number - 1] = sourceText(t.decoded, h.XLATETABLE);
    if (t.hasName || t.entry.START != NOHELPAVAILABLE || t.number == h.HIGHESTTOPIC) {
      wanted.insert(t.number);
    }
  }
  // Cross-reference targets need a topic to name, even an empty one.
  for (const auto& text : texts) {
    for (std::size_t i = 0; i + 2 < text.size(); ++i) {
      if (text[i] == INDEXMARKER) {
        const uint16_t target = getLE16(&text[i + 1]);
        if (target >= 1 && target <= h.HIGHESTTOPIC) wanted.insert(target);
        i += 2;
      }
    }
  }

  std::map<uint16_t, std::string> ids;
  std::set<std::string> used;
  for (uint16_t n : wanted) {
    const ImageTopic& t = image.topics[n - 1];
    std::string base = slug(t.name);
    if (base.empty()) base = "topic";
    std::string id = base;
    if (!isTopicId(id) || used.count(id)) id = base + "-" + std::to_string(n);
    for (int k = 2; used.count(id); ++k) id = base + "-" + std::to_string(n) + "-" + std::to_string(k);
    used.insert(id);
    ids[n] = id;
  }

  std::ostringstream src;
  src << ";; Decompiled help file: " << image.topics.size() << " topics.\n";
  src << "@width " << static_cast<int>(h.WINDOWWIDTH) << "\n";

  std::vector<std::vector<uint8_t>> compiledTexts;
  for (const auto& t : texts) compiledTexts.push_back(t);
  XLATEARRAY table = h.XLATETABLE;
  if (chooseTable(compiledTexts) != table) {
    std::size_t last = kEscapeCode;
    while (last > 1 && table[last - 1] == 0) --last;
    src << "@xlate";
    for (std::size_t i = 0; i < last; ++i) {
      char buf[4];
      std::snprintf(buf, sizeof buf, " %02X", table[i]);
      src << buf;
    }
    src << "\n";
  }
  std::size_t least = 0;
  for (const auto& t : texts) {
    if (!t.empty()) least = std::max(least, leastInPlaceBuffer(t, table));
  }
  if (h.BIGGESTTOPIC != least) src << "@buffer " << h.BIGGESTTOPIC << "\n";

  std::vector<uint16_t> sorted(image.index);
  std::stable_sort(sorted.begin(), sorted.end());
  std::stable_sort(sorted.begin(), sorted.end(), [&](uint16_t a, uint16_t b) {
    return COMPUCSTRING(image.topics[a - 1].name, image.topics[b - 1].name) == CompareResult::Less;
  });
  if (sorted != image.index) {
    for (std::size_t i = 0; i < image.index.size(); i += 6) {
      src << "@index";
      for (std::size_t k = i; k < std::min(i + 6, image.index.size()); ++k) src << " " << ids[image.index[k]];
      src << "\n";
    }
  }

  for (uint16_t n : wanted) {
    const ImageTopic& t = image.topics[n - 1];
    src << "\n@topic " << ids[n] << " " << n << "\n";
    if (t.hasName) src << "@name " << nameSource(t.name) << "\n";
    if (t.hasName && !t.searchable) src << "@nosearch\n";
    if (!inIndex.count(n)) src << "@noindex\n";
    if (texts[n - 1].empty()) continue;
    for (const std::string& line : TopicWriter(texts[n - 1], ids).lines()) src << line << "\n";
  }
  return src.str();
}

}  // namespace tavro::helpc
