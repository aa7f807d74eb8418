// Telling an object's keys in the order of their bytes.
#include "exchange/gathered_keys.h"

#include <algorithm>
#include <iterator>
#include <numeric>

void GatheredKeys::clear() {
  entries.clear();
  values.clear();
  problems.clear();
  twice = false;
}

// Appends to both targets and leaves the old starts in entries, so clear() must come before the
// next object's first startKey().
void GatheredKeys::moveInKeyOrder(std::vector<GivenValue>& toValues,
                                  std::vector<std::string>& toProblems,
                                  std::vector<std::size_t>& order) {
  // Problems alone also force the sort, since they are told in key order.
  if (!twice && problems.empty()) {
    // Into an empty vector the values move whole, and the room it had
    // serves the next object's.
    if (toValues.empty())
      toValues.swap(values);
    else
      toValues.insert(toValues.end(), values.begin(), values.end());
    return;
  }
  const std::size_t count = entries.size();
  order.resize(count);
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Stable, so equal keys keep the order they came in and the last given ends its run.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return entries[a].key < entries[b].key; });
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t e = order[k];
    // Keys b, a, b sort to 1, 0, 2: entry 0 is passed over for entry 2.
    if (k + 1 < count && entries[order[k + 1]].key == entries[e].key) continue;
    // A key's range ends where the next one given starts, not the next one sorted.
    const bool last = e + 1 == count;
    const auto from = values.begin();
    toValues.insert(toValues.end(), from + static_cast<long>(entries[e].values),
                    last ? values.end() : from + static_cast<long>(entries[e + 1].values));
    const auto told = problems.begin();
    std::move(told + static_cast<long>(entries[e].problems),
              last ? problems.end() : told + static_cast<long>(entries[e + 1].problems),
              std::back_inserter(toProblems));
  }
}
