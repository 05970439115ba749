// Numbering, resolution and the layout of the help file image.

#include "compiler.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <set>
#include <sstream>

#include "help/decompress.h"
#include "platform/tkstring.h"

namespace tavro::helpc {

namespace {

bool parseTopicNumber(const std::string& s, long& n) {
  if (s.empty() || s.size() > 5) return false;
  n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  return true;
}

std::string describe(const SourceTopic& t) { return "'" + t.id + "'"; }

// A topic named by id or number; false (and reported) when there is none.
bool lookup(const TopicRef& ref, const ResolvedSet& r, uint16_t& number, Diagnostics& diags,
            bool allowIndex) {
  if (allowIndex && ref.text == "index") {
    number = XREFFORINDEX;
    return true;
  }
  long n = 0;
  if (parseTopicNumber(ref.text, n)) {
    if (n >= 1 && n <= kMaxHighestTopic && r.byNumber.count(static_cast<uint16_t>(n))) {
      number = static_cast<uint16_t>(n);
      return true;
    }
    diags.error(ref.where, "no topic has number " + ref.text);
    return false;
  }
  auto it = r.byId.find(ref.text);
  if (it == r.byId.end()) {
    diags.error(ref.where, "no topic with id '" + ref.text + "'");
    return false;
  }
  number = r.numbers[it->second];
  return true;
}

}  // namespace

bool resolveSources(SourceSet& set, ResolvedSet& r, Diagnostics& diags) {
  const int errorsBefore = diags.errorCount();
  r = ResolvedSet{};
  auto& topics = set.topics;

  for (std::size_t i = 0; i < topics.size(); ++i) {
    if (topics[i].id.empty()) continue;
    auto [it, fresh] = r.byId.emplace(topics[i].id, i);
    if (!fresh) {
      diags.error(topics[i].where, "duplicate topic id " + describe(topics[i]) + " (first at " +
                                       std::to_string(topics[it->second].where.line) + " of " +
                                       topics[it->second].where.file + ")");
    }
  }
  if (topics.size() > kMaxHighestTopic) {
    diags.error(topics[kMaxHighestTopic].where,
                "more than " + std::to_string(kMaxHighestTopic) + " topics");
    return false;
  }

  r.numbers.assign(topics.size(), 0);
  std::set<uint16_t> used;
  for (std::size_t i = 0; i < topics.size(); ++i) {
    if (topics[i].pinned == 0) continue;
    if (!used.insert(topics[i].pinned).second) {
      diags.error(topics[i].where, "topic number " + std::to_string(topics[i].pinned) +
                                       " is given to two topics");
      continue;
    }
    topics[i].number = topics[i].pinned;
    r.byNumber[topics[i].number] = i;
    r.numbers[i] = topics[i].number;
  }
  uint16_t next = 1;
  for (std::size_t i = 0; i < topics.size(); ++i) {
    if (topics[i].pinned != 0) continue;
    while (used.count(next)) ++next;
    if (next > kMaxHighestTopic) {
      diags.error(topics[i].where, "no topic number left for " + describe(topics[i]));
      return false;
    }
    used.insert(next);
    topics[i].number = next;
    r.byNumber[next] = i;
    r.numbers[i] = next;
  }
  r.highest = r.byNumber.empty() ? 0 : r.byNumber.rbegin()->first;

  r.targets.assign(topics.size(), {});
  for (std::size_t i = 0; i < topics.size(); ++i) {
    for (SourceLine& line : topics[i].lines) {
      for (const XrefFixup& fix : line.xrefs) {
        uint16_t n = 0;
        if (!lookup(fix.target, r, n, diags, true)) continue;
        putLE16(line.bytes.data() + fix.offset, n);
        r.targets[i].push_back(n);
      }
    }
  }

  if (set.start) {
    uint16_t n = 0;
    if (lookup(*set.start, r, n, diags, false)) r.start = n;
  }
  for (const auto& [n, where] : set.required) {
    if (!r.byNumber.count(n)) diags.error(where, "required topic " + std::to_string(n) + " is not defined");
  }

  auto named = [&](uint16_t n, const Location& where) {
    const SourceTopic& t = topics[r.byNumber.at(n)];
    if (t.hasName) return true;
    diags.error(where, "topic " + describe(t) + " is in the index but has no @name (add @name or @noindex)");
    return false;
  };
  if (set.indexOrder) {
    std::set<uint16_t> listed;
    for (const TopicRef& ref : *set.indexOrder) {
      uint16_t n = 0;
      if (!lookup(ref, r, n, diags, false)) continue;
      if (!listed.insert(n).second) {
        diags.error(ref.where, "topic listed twice in @index");
      } else if (topics[r.byNumber.at(n)].noIndex) {
        diags.error(ref.where, "topic " + describe(topics[r.byNumber.at(n)]) + " is marked @noindex");
      } else if (named(n, ref.where)) {
        r.index.push_back(n);
      }
    }
  } else {
    for (const auto& [n, idx] : r.byNumber) {
      if (!topics[idx].noIndex && named(n, topics[idx].where)) r.index.push_back(n);
    }
    std::stable_sort(r.index.begin(), r.index.end(), [&](uint16_t a, uint16_t b) {
      return COMPUCSTRING(topics[r.byNumber.at(a)].name, topics[r.byNumber.at(b)].name) ==
             CompareResult::Less;
    });
  }
  return diags.errorCount() == errorsBefore;
}

std::vector<uint8_t> topicText(const SourceTopic& topic) {
  std::vector<uint8_t> text;
  for (std::size_t i = 0; i < topic.lines.size(); ++i) {
    const SourceLine& line = topic.lines[i];
    text.insert(text.end(), line.bytes.begin(), line.bytes.end());
    if (i + 1 == topic.lines.size()) {
      text.push_back(SECTENDMARK);
    } else {
      text.push_back(line.pageBreak ? PAGEBRKMARK : LINEBRKMARK);
    }
  }
  return text;
}

XLATEARRAY chooseTable(const std::vector<std::vector<uint8_t>>& texts) {
  std::array<std::size_t, 256> count{};
  for (const auto& t : texts) {
    for (uint8_t b : t) ++count[b];
  }
  std::array<uint8_t, 256> order;
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](uint8_t a, uint8_t b) { return count[a] > count[b]; });
  XLATEARRAY table{};
  for (std::size_t i = 0; i < kEscapeCode && count[order[i]] > 0; ++i) table[i] = order[i];
  return table;
}

bool buildImage(const SourceSet& set, const ResolvedSet& r, const CompileOptions& options,
                Diagnostics& diags, std::vector<uint8_t>& image) {
  const int errorsBefore = diags.errorCount();
  const auto& topics = set.topics;
  const uint16_t highest = r.highest;

  int maxLine = 0;
  for (const SourceTopic& t : topics) {
    for (const SourceLine& line : t.lines) {
      maxLine = std::max(maxLine, line.columns);
      if (line.columns > set.width) {
        Location where = line.where;
        where.column = 0;
        diags.strictWarning(where,
                            "line shows " + std::to_string(line.columns) + " characters, more than @width " +
                                std::to_string(set.width),
                            options.strict);
      }
    }
  }

  // Per topic number 1..highest: text (empty: none) and name.
  std::vector<std::vector<uint8_t>> texts(highest);
  for (const auto& [n, idx] : r.byNumber) texts[n - 1] = topicText(topics[idx]);
  const XLATEARRAY table = set.xlate ? *set.xlate : chooseTable(texts);

  std::vector<std::vector<uint8_t>> packed(highest);
  std::size_t biggest = 0;
  for (std::size_t i = 0; i < highest; ++i) {
    if (texts[i].empty()) continue;
    packed[i] = compressTopic(texts[i], table);
    const std::size_t need = leastInPlaceBuffer(texts[i], table);
    if (need > kMaxBiggestTopic) {
      diags.error(topics[r.byNumber.at(static_cast<uint16_t>(i + 1))].where,
                  "topic text too long: it needs a buffer of " + std::to_string(need) +
                      " bytes, at most " + std::to_string(kMaxBiggestTopic) + " are possible");
    }
    biggest = std::max(biggest, need);
  }
  if (set.buffer != 0) {
    if (set.buffer < biggest) {
      diags.error(set.bufferWhere, "@buffer " + std::to_string(set.buffer) +
                                       " is smaller than the " + std::to_string(biggest) +
                                       " bytes the topics need");
    }
    biggest = std::max<std::size_t>(biggest, set.buffer);
  }

  std::vector<uint8_t> names;
  std::vector<uint16_t> nameOfs(highest, NOTOPICNAME);
  std::size_t longestName = 0;
  for (const auto& [n, idx] : r.byNumber) {
    const SourceTopic& t = topics[idx];
    if (!t.hasName) continue;
    nameOfs[n - 1] = static_cast<uint16_t>(names.size());
    names.push_back(nameRecordControl(t.name.size(), !t.noSearch));
    for (char c : t.name) names.push_back(static_cast<uint8_t>(~static_cast<uint8_t>(c)));
    longestName = std::max(longestName, t.name.size());
  }
  if (names.size() > kMaxSizeOfNames) {
    diags.error(Location{topics.empty() ? "" : topics.back().where.file},
                "the names take " + std::to_string(names.size()) + " bytes, at most " +
                    std::to_string(kMaxSizeOfNames) + " are possible");
  }
  std::size_t longestPick = 0;
  for (uint16_t n : r.index) longestPick = std::max(longestPick, topics[r.byNumber.at(n)].name.size());

  if (diags.errorCount() != errorsBefore) return false;

  HELPHEADER h;
  h.ID = HELPID;
  h.HIGHESTTOPIC = highest;
  h.BIGGESTTOPIC = static_cast<uint16_t>(biggest);
  h.PICKTOPICS = static_cast<uint16_t>(r.index.size());
  h.SIZEOFNAMES = static_cast<uint16_t>(names.size());
  h.LONGESTNAME = static_cast<uint8_t>(longestName);
  h.LONGESTPICK = static_cast<uint8_t>(longestPick);
  h.WINDOWWIDTH = static_cast<uint8_t>(set.width);
  h.SCROLLING = 1;
  h.MAXLINELEN = static_cast<int16_t>(std::min(maxLine, 0x7FFF));
  h.XLATETABLE = table;

  uint32_t textOfs;
  uint16_t indexSize;
  helpSectionPlace(h, HWFILEINDEX, textOfs, indexSize);
  textOfs += indexSize;

  image.assign(kHelpHeaderSize, 0);
  encodeHeader(h, image.data());
  for (uint16_t ofs : nameOfs) {
    image.push_back(static_cast<uint8_t>(ofs));
    image.push_back(static_cast<uint8_t>(ofs >> 8));
  }
  image.insert(image.end(), names.begin(), names.end());
  for (uint16_t n : r.index) {
    image.push_back(static_cast<uint8_t>(n));
    image.push_back(static_cast<uint8_t>(n >> 8));
  }
  for (std::size_t i = 0; i < highest; ++i) {
    HELPINDEXREC rec;
    if (!packed[i].empty()) {
      rec.START = static_cast<int32_t>(textOfs);
      rec.COMPLEN = static_cast<uint16_t>(packed[i].size());
      textOfs += rec.COMPLEN;
    }
    uint8_t bytes[kIndexRecSize];
    encodeIndexRec(rec, bytes);
    image.insert(image.end(), bytes, bytes + kIndexRecSize);
  }
  for (const auto& p : packed) image.insert(image.end(), p.begin(), p.end());
  return true;
}

bool readSources(std::vector<std::string> files, SourceSet& set, Diagnostics& diags) {
  namespace fs = std::filesystem;
  std::stable_sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
    std::string na = fs::path(a).filename().string(), nb = fs::path(b).filename().string();
    return na != nb ? na < nb : a < b;
  });
  bool ok = true;
  for (const std::string& f : files) {
    std::ifstream in(f, std::ios::binary);
    if (!in) {
      diags.error(Location{f}, "cannot read the file");
      ok = false;
      continue;
    }
    std::ostringstream text;
    text << in.rdbuf();
    parseSource(f, text.str(), set, diags);
  }
  return ok;
}

bool compileTexts(std::vector<std::pair<std::string, std::string>> sources,
                  const CompileOptions& options, Diagnostics& diags, std::vector<uint8_t>& image) {
  std::stable_sort(sources.begin(), sources.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  SourceSet set;
  for (const auto& [name, text] : sources) parseSource(name, text, set, diags);
  ResolvedSet resolved;
  if (diags.hasErrors() || !resolveSources(set, resolved, diags)) return false;
  return buildImage(set, resolved, options, diags, image) && !diags.hasErrors();
}

bool compileFiles(std::vector<std::string> files, const CompileOptions& options,
                  Diagnostics& diags, std::vector<uint8_t>& image) {
  SourceSet set;
  readSources(std::move(files), set, diags);
  ResolvedSet resolved;
  if (diags.hasErrors() || !resolveSources(set, resolved, diags)) return false;
  return buildImage(set, resolved, options, diags, image) && !diags.hasErrors();
}

}  // namespace tavro::helpc
