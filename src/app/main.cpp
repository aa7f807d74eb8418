// The program's entry: its own options, the terminal, the editor, and the
// terminal given back before any report is printed.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/diff_mode.h"
#include "app/dump_mode.h"
#include "app/import_mode.h"
#include "app/modes.h"
#include "app/options.h"
#include "app/startup.h"
#include "console/terminal/end_signals.h"
#include "console/terminal/locale_choice.h"
#include "console/terminal/terminal_backend.h"

namespace {

constexpr int kNoTerminalExitCode = 1;
constexpr int kInternalErrorExitCode = 70;

AmbiguousWidthChoice ambiguousChoice(const LongOptions& options) {
  const std::optional<std::string> value = options.lastValue("ambiguous");
  if (!value) return AmbiguousWidthChoice::Ask;
  return *value == "wide" ? AmbiguousWidthChoice::Wide : AmbiguousWidthChoice::Narrow;
}

int runOnTerminal(const std::vector<std::string>& arguments, AmbiguousWidthChoice ambiguous) {
  std::string problem;
  std::unique_ptr<TerminalBackend> backend = TerminalBackend::open(ambiguous, problem);
  if (!backend) {
    std::fprintf(stderr, "rosteredit: %s.\n", problem.c_str());
    return kNoTerminalExitCode;
  }
  std::string report;
  int exitCode = 0;
  try {
    exitCode = runEditor(arguments, *backend, report);
  } catch (const std::exception& failure) {
    report = std::string("rosteredit: internal error: ") + failure.what() + "\n";
    exitCode = kInternalErrorExitCode;
  }
  // The report must land on the user's own screen, not the alternate one.
  backend->close();
  std::fputs(report.c_str(), stderr);
  // A signal ends the process as it always did, by the signal itself, now
  // that the terminal is restored and the report printed; a signal that
  // arrived after the session's last step is honoured the same way.
  if (const int signalNumber = backend->endSignal(); signalNumber != 0)
    return endBySignal(signalNumber);
  return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
  chooseLocale();
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  // A usage error is told before anything else, the terminal untouched.
  const LongOptionsRead read = readLongOptions(arguments);
  if (!read.usageError.empty()) {
    std::fprintf(stderr, "rosteredit: %s (see rosteredit --help)\n", read.usageError.c_str());
    return kUsageExitCode;
  }
  if (asksForHelp(arguments)) {
    std::fputs(usageText(), stdout);
    return 0;
  }
  if (read.options.has("version")) {
    std::printf("rosteredit %s\n", ROSTEREDIT_VERSION);
    return 0;
  }
  // The runs for scripts need no terminal, so they come before every
  // terminal check. They are data formats, read back by tools: their texts
  // stay as they are in every language.
  switch (modeOf(read.options)) {
    case Mode::Dump:
      return runDump(arguments, std::cout, std::cerr);
    case Mode::Import:
      return runImport(arguments, std::cin, std::cout, std::cerr);
    case Mode::Diff:
      return runDiff(arguments, std::cout, std::cerr);
    case Mode::Editor:
      break;
  }
  const LanguageChoice language = languageChoice(read.options, std::getenv("ROSTEREDIT_LANG"));
  if (!language.usageError.empty()) {
    std::fprintf(stderr, "rosteredit: %s (see rosteredit --help)\n", language.usageError.c_str());
    return kUsageExitCode;
  }
  setLanguage(language.language);
  return runOnTerminal(arguments, ambiguousChoice(read.options));
}
