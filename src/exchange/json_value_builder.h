// The document of one JSON array or object, built from nlohmann's SAX
// events, for the values an import does not take straight into its rows.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

class JsonValueBuilder {
 public:
  bool active() const { return !open_.empty(); }
  // An array or object begins, the whole value or one inside it.
  void start(nlohmann::json container);
  // True when the value is whole.
  bool end() {
    open_.pop_back();
    return open_.empty();
  }
  void key(std::string& key) { key_ = std::move(key); }
  // A container's own address stays while it is open: its parent gets no
  // other element meanwhile.
  nlohmann::json& add(nlohmann::json value);
  const nlohmann::json& value() const { return *value_; }

 private:
  // An optional, so that the builder is made without a document: clang-tidy
  // takes the making of a null document for one that may throw.
  std::optional<nlohmann::json> value_;
  std::vector<nlohmann::json*> open_;
  std::string key_;
};
