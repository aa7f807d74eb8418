// Start-up: the starting values, the command line, loading both sides, the
// roster, and the end with the screen cleared.
#include "app/startup.h"

#include <csignal>
#include <ostream>
#include <utility>

#include "app/options.h"
#include "console/console.h"
#include "console/os/runtime.h"
#include "console/random.h"
#include "data/data_state.h"
#include "data/file_names.h"
#include "data/loader.h"
#include "data/recovery.h"
#include "data/skill_names.h"
#include "page/roster_state.h"
#include "roster/loop.h"

namespace {

// Fills the shared dataState and rosterState from the command line, loads one or two sides and
// runs the roster loop. The order matters: the state is reset first, then readCommandLine stores
// the settings, then loadFiles acts on them. runEditor goes through all of it on a screen and
// turns a ProgramHalt or SignalHalt into a report and an exit code. startWithoutTerminal followed
// by loadFilesReporting takes the same path without a console.
bool isOptionPrefix(char c) { return c == '-' || c == '/'; }

// "/" also starts every absolute path here; an argument that holds a second
// "/" is taken as a path, since no option has one.
bool isOption(const std::string& argument) {
  if (argument.empty() || !isOptionPrefix(argument[0])) return false;
  return argument[0] == '-' || argument.find('/', 1) == std::string::npos;
}

// Expects an argument that isOption accepted, as the prefix is not tested again. Long options such
// as --set do not match, because their second character is a dash.
bool isSlotOption(const std::string& argument) {
  return argument.size() >= 2 && (argument[1] == 's' || argument[1] == 'S');
}

bool isOneDigit(const std::string& argument) {
  return argument.size() == 1 && argument[0] >= '0' && argument[0] <= '9';
}

// --image, --image-dir and --image-partition; main has refused bad values.
FileSource fileSourceOf(const std::vector<std::string>& arguments) {
  const LongOptions options = readLongOptions(arguments).options;
  FileSource source;
  source.image = options.lastValue("image").value_or("");
  source.choice.directory = options.lastValue("image-dir");
  // The table accepts 1 to 16, so 0 can only mean that no partition was given.
  source.choice.partition = textToInt(options.lastValue("image-partition").value_or("0"));
  return source;
}

}  // namespace

std::int16_t textToInt(const std::string& text) {
  std::size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  // Catches an empty text, blanks alone and a lone sign.
  if (at == text.size()) return 0;
  std::uint32_t value = 0;
  for (; at < text.size(); ++at) {
    if (text[at] < '0' || text[at] > '9') return 0;
    // Unsigned, so a long number wraps without undefined behaviour and its low 16 bits stay right:
    // "65537" gives 1 and "40000" gives -25536.
    value = value * 10 + static_cast<std::uint32_t>(text[at] - '0');
  }
  if (negative) value = 0u - value;
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFFu));
}

// Sets saveMode but never clears it, so callers run resetDataState first. The last file name and
// the last slot win; other options, long ones included, are passed over.
void readCommandLine(const std::vector<std::string>& arguments) {
  dataState.secondFileName.clear();
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    const std::string& argument = arguments[at];
    if (!isOption(argument)) {
      dataState.secondFileName = argument;
    } else if (isSlotOption(argument)) {
      dataState.saveMode = true;
      // "-s 3": a lone slot option takes a following one-digit argument
      // as its slot; anything else after it stays a file name.
      std::string slot = argument.substr(2, 1);
      if (argument.size() == 2 && at + 1 < arguments.size() && isOneDigit(arguments[at + 1]))
        slot = arguments[++at];
      // A slot that is missing or not a digit becomes 0 through textToInt. Only one character is
      // taken from the argument itself, so "-s12" means slot 1.
      dataState.saveSlot = static_cast<std::uint16_t>(textToInt(slot));
    }
  }
  // Derived after the loop because the slot option may follow the file name; in save mode a second
  // file name is ignored.
  dataState.recordCount = dataState.saveMode ? kSaveRecordCount : kBaseRecordCount;
  dataState.fileSource = fileSourceOf(arguments);
  dataState.hasSecondFile = !dataState.saveMode && !dataState.secondFileName.empty();
}

void loadFiles(FileAccess access) {
  dataState.mainFileName = dataState.saveMode ? kSaveDataFileName : kBaseDataFileName;
  // An empty second name asks for the main file alone; files[1] is read only under the same
  // hasSecondFile condition.
  std::vector<StoredFile> files = locateDataFiles(
      dataState.mainFileName, dataState.hasSecondFile ? dataState.secondFileName : "");
  loadDataFile(std::move(files[0]), rosterState.currentSide, access);
  if (dataState.hasSecondFile) loadDataFile(std::move(files[1]), 2, access);
  // The save names the main file again when it writes.
  dataState.mainFileName.clear();
}

void parseCommandLine(const std::vector<std::string>& arguments) {
  readCommandLine(arguments);
  loadFiles();
}

void startWithoutTerminal(const std::vector<std::string>& arguments) {
  resetDataState();
  resetRosterState();
  buildSkillNameTable();
  readCommandLine(arguments);
}

// Only a ProgramHalt becomes an exit code; other exceptions pass on to the caller.
int loadFilesReporting(std::ostream& err, FileAccess access) {
  try {
    loadFiles(access);
    return 0;
  } catch (const ProgramHalt& halt) {
    err << halt.report;
    return halt.exitCode;
  }
}

void hideFunctionKeyRow() {
  for (char byte : {'\x1b', '[', '>', '1', 'h'}) writeFastConsole(byte);
}

std::string endOnSignal(int signalNumber) {
  struct Cause {
    int signalNumber;
    const char* text;
  };
  static constexpr Cause kCauses[] = {
      {SIGHUP, "a hang-up (SIGHUP)"},
      {SIGTERM, "a termination request (SIGTERM)"},
      {SIGINT, "an interrupt (SIGINT)"},
  };
  // The fallback for a signal outside the table, such as "signal 3".
  std::string cause = "signal " + std::to_string(signalNumber);
  for (const Cause& known : kCauses)
    if (known.signalNumber == signalNumber) cause = known.text;
  return "rosteredit: the session ended on " + cause + ".\n";
}

int runEditor(const std::vector<std::string>& arguments, ScreenBackend& backend,
              std::string& report) {
  try {
    // The console must be up before the next call, which already writes to it.
    startConsole(backend);
    hideFunctionKeyRow();
    seedRandomFromClock();
    resetDataState();
    resetRosterState();
    buildSkillNameTable();
    parseCommandLine(arguments);
    for (int side = 1; side <= 2; ++side) dataState.pageCount[side] = computePageCount(side);
    rosterLoop();
    setWindow(1, 1, kScreenColumns, kScreenRows);
    clearWindow();
    moveCursor(1, 1);
    // The normal end also leaves as a ProgramHalt, caught below with exit code 0, so nothing needs
    // to be returned after the try block.
    haltProgram(0);
  } catch (const ProgramHalt& halt) {
    report = halt.report;
    // The STOP key ended the session: its unsaved changes are kept first.
    if (halt.exitCode == kStopKeyExitCode) report += writeRecoveryIfUnsaved();
    return halt.exitCode;
  } catch (const SignalHalt& halt) {
    report = endOnSignal(halt.signalNumber) + writeRecoveryIfUnsaved();
    // SIGTERM, number 15, gives 143.
    return kSignalExitBase + halt.signalNumber;
  }
}
