// The values and problems of one JSON object's keys as the parser gave
// them, for telling them in the order of the keys' bytes, as the library's
// own document would, with only the last of a key given twice.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/edits.h"

struct GatheredKeys {
  // Where the values and the problems of one key begin.
  struct KeyStart {
    std::string_view key;
    std::size_t values;
    std::size_t problems;
  };

  std::vector<KeyStart> entries;
  std::vector<GivenValue> values;
  std::vector<std::string> problems;
  bool twice = false;  // a key given twice

  void clear();
  // A key begins: the values and problems from here on are its own.
  void startKey(std::string_view key) { entries.push_back({key, values.size(), problems.size()}); }
  // The values and problems of each key in the order of the keys' bytes,
  // of a key given twice only the last; values as they came where no key
  // was given twice. order is room for the sort, kept between calls.
  void moveInKeyOrder(std::vector<GivenValue>& toValues, std::vector<std::string>& toProblems,
                      std::vector<std::size_t>& order);
};
