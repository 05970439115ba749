#include "lint.h"

#include <deque>
#include <vector>

namespace tavro::helpc {

void lintSources(const SourceSet& set, const ResolvedSet& r, const CompileOptions& options,
                 Diagnostics& diags) {
  const auto& topics = set.topics;
  std::vector<bool> reached(topics.size(), false);
  std::deque<uint16_t> todo;
  auto reach = [&](uint16_t n) {
    auto it = r.byNumber.find(n);
    if (it == r.byNumber.end() || reached[it->second]) return;
    reached[it->second] = true;
    todo.push_back(n);
  };
  if (set.start) {
    reach(r.start);
  } else {
    diags.strictWarning(Location{topics.empty() ? std::string() : topics.front().where.file},
                        "no @start: reachability is checked from the index and @require only",
                        options.strict);
  }
  for (uint16_t n : r.index) reach(n);
  for (const auto& [n, where] : set.required) reach(n);
  while (!todo.empty()) {
    const uint16_t n = todo.front();
    todo.pop_front();
    for (uint16_t target : r.targets[r.byNumber.at(n)]) reach(target);
  }

  for (std::size_t i = 0; i < topics.size(); ++i) {
    if (!reached[i]) {
      diags.strictWarning(topics[i].where,
                          "topic '" + topics[i].id +
                              "' cannot be reached from @start, the index or @require",
                          options.strict);
    }
    if (topics[i].lines.empty()) {
      diags.strictWarning(topics[i].where, "topic '" + topics[i].id + "' has no text", options.strict);
    }
  }
}

}  // namespace tavro::helpc
