// Building one JSON value from the parser's events.
#include "exchange/json_value_builder.h"

#include <utility>

void JsonValueBuilder::start(nlohmann::json container) {
  if (open_.empty()) {
    value_ = std::move(container);
    open_.push_back(&*value_);
  } else {
    open_.push_back(&add(std::move(container)));
  }
}

nlohmann::json& JsonValueBuilder::add(nlohmann::json value) {
  // Needs an open container; start() stores the outermost one without coming here.
  nlohmann::json& into = *open_.back();
  if (into.is_array()) {
    into.push_back(std::move(value));
    return into.back();
  }
  // A key given twice overwrites its earlier value, so the last one stays.
  return into[key_] = std::move(value);
}
