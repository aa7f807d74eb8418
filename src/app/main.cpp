// The program's entry: its own options, the terminal, the editor, and the
// terminal given back before any report is printed.
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "app/dump.h"
#include "app/startup.h"
#include "console/terminal/end_signals.h"
#include "console/terminal/locale_choice.h"
#include "console/terminal/terminal_backend.h"

namespace {

constexpr int kUsageExitCode = 1;
constexpr int kNoTerminalExitCode = 1;
constexpr int kInternalErrorExitCode = 70;

constexpr char kUsage[] =
    "Usage: rosteredit [-sN | /sN] [second-base-file] [options]\n"
    "\n"
    "Edits the character records of kvdata.q8 (or slot N of savedata.q8) in the current\n"
    "directory on an 80 x 24 terminal.\n"
    "\n"
    "  -sN, /sN, -SN, /SN     edit slot N (0-9) of savedata.q8 instead of kvdata.q8\n"
    "  second-base-file       in base mode, load this file as side 2\n"
    "  --ambiguous=narrow|wide\n"
    "                         cells the terminal gives ambiguous-width characters\n"
    "                         (arrows, ※, ○, Greek, box drawing); asked from the\n"
    "                         terminal when not given\n"
    "  --dump[=text|csv|json] print the records in use as text, CSV or JSON and exit\n"
    "  --dump-all[=FORMAT]    the same, with the empty records too\n"
    "  --help                 show this help and exit\n"
    "  --version              show the version and exit\n"
    "\n"
    "See rosteredit(1) for keys, files and exit codes.\n";

struct TerminalOptions {
  AmbiguousWidthChoice ambiguous = AmbiguousWidthChoice::Ask;
  bool help = false;
  bool version = false;
  std::string badOption;  // an --ambiguous value that is neither narrow nor wide
};

// Only the options of our own; the old command line ignores every argument
// beginning with "-" that is not a slot option, so all of them pass on too.
TerminalOptions readTerminalOptions(const std::vector<std::string>& arguments) {
  TerminalOptions options;
  for (const std::string& argument : arguments) {
    if (argument == "--help") {
      options.help = true;
    } else if (argument == "--version") {
      options.version = true;
    } else if (argument == "--ambiguous=narrow") {
      options.ambiguous = AmbiguousWidthChoice::Narrow;
    } else if (argument == "--ambiguous=wide") {
      options.ambiguous = AmbiguousWidthChoice::Wide;
    } else if (argument.starts_with("--ambiguous")) {
      options.badOption = argument;
    }
  }
  return options;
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
  for (const std::string& argument : arguments) {
    // The dump needs no terminal, so it comes before every terminal check.
    if (argument.starts_with("--dump")) return runDump(arguments);
  }
  const TerminalOptions options = readTerminalOptions(arguments);
  if (options.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (options.version) {
    std::printf("rosteredit %s\n", ROSTEREDIT_VERSION);
    return 0;
  }
  if (!options.badOption.empty()) {
    std::fprintf(stderr, "rosteredit: %s: use --ambiguous=narrow or --ambiguous=wide.\n",
                 options.badOption.c_str());
    return kUsageExitCode;
  }
  return runOnTerminal(arguments, options.ambiguous);
}
