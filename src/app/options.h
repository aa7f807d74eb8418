// The program's own long options (--name, --name=value): one table of the
// names and the values each takes, read before the old command line, which
// passes over every argument that begins with "--".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/language.h"

// A usage error (an unknown long option, a bad value) ends the program with
// this code before anything else happens.
constexpr int kUsageExitCode = 2;

struct LongOptions {
  // In command-line order: the name without "--", and the value after "="
  // (empty when none was given).
  std::vector<std::pair<std::string, std::string>> given;

  bool has(std::string_view name) const;
  // The value of the last --name=VALUE; nullopt when no value was given.
  std::optional<std::string> lastValue(std::string_view name) const;
  // Every value of a repeatable option, in order.
  std::vector<std::string> values(std::string_view name) const;
};

// The long options of the arguments. usageError is one line without the
// program name when an option is unknown, lacks its value, has a value it
// does not take, or a value outside its fixed set.
struct LongOptionsRead {
  LongOptions options;
  std::string usageError;
};
LongOptionsRead readLongOptions(const std::vector<std::string>& arguments);

// The language of the screen: --lang when given, else ROSTEREDIT_LANG
// (environmentValue, null or empty when unset), else Japanese. usageError is one
// line when the environment's value is neither ja nor en.
struct LanguageChoice {
  Language language;
  std::string usageError;
};
LanguageChoice languageChoice(const LongOptions& options, const char* environmentValue);

// True for --help and -h.
bool asksForHelp(const std::vector<std::string>& arguments);

// The text --help prints.
const char* usageText();
