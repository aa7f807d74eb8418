// The long-option table, its reading, and the usage text beside it.
#include "app/options.h"

#include <algorithm>

#include "console/utf8.h"

namespace {

// Turns the raw arguments into a LongOptions list or a one-line usage problem. readLongOptions
// first checks each argument alone against the option table, through findRule and problemOf, and
// stops at the first bad one; only a list that passes is then checked as a whole by
// combinationProblem. The accessors and languageChoice work on that checked list and keep no state
// of their own. The usage text is written by hand beside the table, so an option or value added to
// one has to be added to the other.
enum class ValueRule { None, Required, Optional };

struct LongOptionRule {
  std::string_view name;
  // Decides whether a bare --name, a --name=value or both are accepted; problemOf applies it.
  ValueRule value;
  // The values taken, "|"-separated; empty for any value but an empty one,
  // which placeholder then names.
  std::string_view choices;
  // Used only in the "needs a value" message; rows with fixed choices leave it out, because the
  // choices themselves are shown there.
  std::string_view placeholder = {};
};

// Names must be unique, since findRule stops at the first match. A new option that depends on
// others also needs a row in kNeeds, and one that starts a run of its own a row in kModeOptions.
constexpr LongOptionRule kLongOptions[] = {
    {"help", ValueRule::None, ""},
    {"version", ValueRule::None, ""},
    {"ambiguous", ValueRule::Required, "narrow|wide"},
    {"lang", ValueRule::Required, "ja|en"},
    {"dump", ValueRule::Optional, "text|csv|json"},
    {"dump-all", ValueRule::Optional, "text|csv|json"},
    {"image", ValueRule::Required, "", "IMAGE"},
    {"image-dir", ValueRule::Required, "", "PATH"},
    // A PC-98 partition table has sixteen entries.
    {"image-partition", ValueRule::Required, "1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16"},
    {"bom", ValueRule::None, ""},
    {"import", ValueRule::Required, "", "FILE"},
    {"import-format", ValueRule::Required, "csv|json"},
    {"set", ValueRule::Required, "", "N.FIELD=VALUE"},
    {"dry-run", ValueRule::None, ""},
    {"diff", ValueRule::Required, "", "FILE"},
    {"diff-slot", ValueRule::Required, "0|1|2|3|4|5|6|7|8|9"},
};

// Options that need another one beside them.
struct Needs {
  std::string_view option;
  // The second entry is empty when just one option will do; needsProblem tests for that before it
  // looks it up or prints it.
  std::string_view needed[2];  // either of them
};
constexpr Needs kNeeds[] = {
    {"bom", {"dump", "dump-all"}},      {"import-format", {"import", ""}},
    {"dry-run", {"import", "set"}},     {"image-dir", {"image", ""}},
    {"image-partition", {"image", ""}},
};

// The modes: at most one of them, and a file option at most once.
constexpr std::string_view kModeOptions[][2] = {
    {"dump", "dump-all"}, {"import", "set"}, {"diff", "diff-slot"}};
// --set is left out because it may be repeated. Options not listed here may also be repeated, and
// lastValue then picks the last value given.
constexpr std::string_view kOnceOptions[] = {"import", "diff", "diff-slot"};

constexpr char kUsage[] =
    "Usage: rosteredit [-sN | /sN] [second-base-file] [options]\n"
    "\n"
    "Edits the character records of kvdata.q8 (or slot N of savedata.q8) in the current\n"
    "directory, or inside a disk image, on an 80 x 24 terminal.\n"
    "\n"
    "  -sN, /sN, -SN, /SN     edit slot N (0-9) of savedata.q8 instead of kvdata.q8\n"
    "  -s N, /s N             the same, with the slot digit as the next argument\n"
    "  second-base-file       in base mode, load this file as side 2\n"
    "  --ambiguous=narrow|wide\n"
    "                         cells the terminal gives ambiguous-width characters\n"
    "                         (arrows, ※, ○, Greek, box drawing); asked from the\n"
    "                         terminal when not given\n"
    "  --lang=ja|en           the language of every text on the screen (Japanese by\n"
    "                         default; also ROSTEREDIT_LANG=ja|en, which --lang\n"
    "                         overrides); the names in the file stay as they are\n"
    "  --dump[=text|csv|json] print the records in use as text, CSV or JSON and exit\n"
    "  --dump-all[=FORMAT]    the same, with the empty records too\n"
    "  --image=IMAGE          the data files inside the disk image IMAGE (HDI, NHD,\n"
    "                         FDI, D88 or a raw FAT floppy); close the emulator first\n"
    "  --image-dir=PATH       the directory in the image that holds them\n"
    "  --image-partition=N    the partition of a hard disk image, from 1\n"
    "  --bom                  with --dump=csv: a byte-order mark, hex kept as text\n"
    "                         for spreadsheets\n"
    "  --import=FILE          set the records from an edited CSV or JSON dump (- for\n"
    "                         standard input) and save\n"
    "  --import-format=csv|json\n"
    "                         the format of FILE when its name does not end in it\n"
    "  --set=[2:]N.FIELD=VALUE\n"
    "                         set one field of record N (of side 2) and save;\n"
    "                         FIELD as the JSON dump names it; repeatable\n"
    "  --dry-run              with --import or --set: print the changes, save nothing\n"
    "  --diff=FILE            print the fields in which FILE differs from the records;\n"
    "                         IMAGE:PATH for a file inside a disk image\n"
    "  --diff-slot=N          with -sM: the same for slot N of savedata.q8\n"
    "  -h, --help             show this help and exit\n"
    "  --version              show the version and exit\n"
    "\n"
    "See rosteredit(1) for keys, files and exit codes.\n";

// The pointer leads into the constant table, so it stays valid for the whole run; null means the
// name is unknown.
const LongOptionRule* findRule(std::string_view name) {
  for (const LongOptionRule& rule : kLongOptions)
    if (rule.name == name) return &rule;
  return nullptr;
}

// Compares whole pieces between bars. For "narrow|wide" and "wide", the bar is at 6, "narrow" does
// not match, seven characters are dropped, and the remaining "wide" does. An empty value matches
// no list in the table, as none has an empty piece.
bool isChoice(std::string_view choices, std::string_view value) {
  while (!choices.empty()) {
    const std::size_t bar = choices.find('|');
    if (choices.substr(0, bar) == value) return true;
    if (bar == std::string_view::npos) break;
    choices.remove_prefix(bar + 1);
  }
  return false;
}

// Empty when the option is well formed, else the problem.
std::string problemOf(const LongOptionRule* rule, std::string_view name, bool hasValue,
                      std::string_view value) {
  const std::string option = "--" + std::string(name);
  // Has to come first: every check below dereferences rule.
  if (rule == nullptr) return "unknown option " + option;
  if (rule->value == ValueRule::None && hasValue) return option + " takes no value";
  const std::string_view wanted = rule->choices.empty() ? rule->placeholder : rule->choices;
  // An empty value is caught here only for free-form options: --import= is told it needs a value,
  // while --lang= goes on to the next check and is told the choices.
  if (rule->value == ValueRule::Required && (!hasValue || (rule->choices.empty() && value.empty())))
    return option + " needs a value (" + option + "=" + std::string(wanted) + ")";
  // A bare --dump skips this check, but --dump= does not: its empty value is not among the
  // choices, so it is refused.
  if (hasValue && !rule->choices.empty() && !isChoice(rule->choices, value))
    return option + "=" + std::string(value) + ": the value must be one of " +
           std::string(rule->choices);
  return {};
}

// Empty when every option that needs another one has it, else the problem.
std::string needsProblem(const LongOptions& options) {
  // Reports the first unmet row in table order, not command-line order. --bom alone gives "--bom
  // goes with --dump or --dump-all".
  for (const Needs& needs : kNeeds) {
    if (!options.has(needs.option)) continue;
    if (options.has(needs.needed[0]) || (!needs.needed[1].empty() && options.has(needs.needed[1])))
      continue;
    std::string problem =
        "--" + std::string(needs.option) + " goes with --" + std::string(needs.needed[0]);
    if (!needs.needed[1].empty()) problem += " or --" + std::string(needs.needed[1]);
    return problem;
  }
  return {};
}

// Empty when the options go together, else the problem.
std::string combinationProblem(const LongOptions& options) {
  if (std::string problem = needsProblem(options); !problem.empty()) return problem;
  // The first mode option given, and its mode.
  std::string_view first;
  std::string_view mode;
  // Each pair is known by its first name, so two options of one pair agree: --import with --set
  // passes. With --dump and --set, mode is "dump" when "set" arrives from the "import" pair, which
  // gives "--set cannot be used with --dump", whichever was typed first.
  for (const auto& names : kModeOptions) {
    for (std::string_view name : names) {
      if (!options.has(name)) continue;
      if (!mode.empty() && mode != names[0])
        return "--" + std::string(name) + " cannot be used with --" + std::string(first);
      // Keeps the name really given, so that the message says --dump-all and not the pair's name
      // "dump".
      if (mode.empty()) first = name;
      mode = names[0];
    }
  }
  for (std::string_view name : kOnceOptions)
    if (options.values(name).size() > 1) return "--" + std::string(name) + " is given twice";
  // These two share a pair, so the loop above lets them through together; they need their own
  // check.
  if (options.has("diff") && options.has("diff-slot"))
    return "--diff-slot cannot be used with --diff";
  return {};
}

}  // namespace

bool LongOptions::has(std::string_view name) const {
  return std::any_of(given.begin(), given.end(),
                     [&](const auto& option) { return option.first == name; });
}

// Entries without a value are skipped, so --dump=csv --dump still gives "csv". A lone --dump gives
// nullopt just like no --dump at all; has tells the two apart.
std::optional<std::string> LongOptions::lastValue(std::string_view name) const {
  std::optional<std::string> value;
  for (const auto& [optionName, optionValue] : given)
    if (optionName == name && !optionValue.empty()) value = optionValue;
  return value;
}

// Bare options add an empty string, so the size is the number of times the option was given; the
// check for options given twice counts on this.
std::vector<std::string> LongOptions::values(std::string_view name) const {
  std::vector<std::string> found;
  for (const auto& [optionName, optionValue] : given)
    if (optionName == name) found.push_back(optionValue);
  return found;
}

LongOptionsRead readLongOptions(const std::vector<std::string>& arguments) {
  LongOptionsRead read;
  for (const std::string& argument : arguments) {
    // "--" alone names no option; the old command line passes over it.
    if (!argument.starts_with("--") || argument.size() == 2) continue;
    const std::string_view body = std::string_view(argument).substr(2);
    // Splits at the first "=" only, so a value may hold more of them: --set=4.FIELD=7 becomes the
    // name "set" and the value "4.FIELD=7".
    const std::size_t equals = body.find('=');
    const std::string_view name = body.substr(0, equals);
    const bool hasValue = equals != std::string_view::npos;
    const std::string_view value = hasValue ? body.substr(equals + 1) : std::string_view{};
    std::string problem = problemOf(findRule(name), name, hasValue, value);
    if (!problem.empty()) {
      // An argument may hold any byte, and the line goes to the terminal.
      read.usageError = inertUtf8(problem);
      return read;
    }
    // Copies both parts; name and value are views into the argument and must not outlive it.
    read.options.given.emplace_back(name, value);
  }
  // Waits until the whole list is read, because the order is free: --dry-run may stand before the
  // --import it needs.
  read.usageError = inertUtf8(combinationProblem(read.options));
  return read;
}

LanguageChoice languageChoice(const LongOptions& options, const char* environmentValue) {
  std::string value = options.lastValue("lang").value_or("");
  // An empty variable counts as unset.
  if (value.empty() && environmentValue != nullptr && *environmentValue != '\0') {
    value = environmentValue;
    // Only the environment's value is checked here; one from --lang has already passed the same
    // choices in readLongOptions. The list is repeated from the table, so a new language goes in
    // both.
    if (!isChoice("ja|en", value))
      return {Language::Japanese,
              inertUtf8("ROSTEREDIT_LANG=" + value + ": the value must be one of ja|en")};
  }
  // By now value is empty, "ja" or "en", so the first two both lead to Japanese.
  return {value == "en" ? Language::English : Language::Japanese, {}};
}

// Looks at the raw arguments because -h has a single dash and never enters the LongOptions list.
bool asksForHelp(const std::vector<std::string>& arguments) {
  return std::any_of(arguments.begin(), arguments.end(), [](const std::string& argument) {
    return argument == "--help" || argument == "-h";
  });
}

const char* usageText() { return kUsage; }
