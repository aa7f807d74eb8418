// The --import and --set run: the options, the import file, the edits, the
// list of changes and the save.
#include "app/import_mode.h"

#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

#include "app/options.h"
#include "app/startup.h"
#include "console/os/memory.h"
#include "console/utf8.h"
#include "data/data_state.h"
#include "data/file_state.h"
#include "data/save.h"
#include "exchange/apply_edits.h"
#include "exchange/edits.h"
#include "exchange/words.h"
#include "storage/stored_file.h"

namespace {

enum class ImportFormat { Csv, Json };

// This name has no extension to go by, so input from the stream needs --import-format.
constexpr char kStandardInput[] = "-";

std::optional<ImportFormat> formatNamed(std::string_view name) {
  if (name == "csv") return ImportFormat::Csv;
  if (name == "json") return ImportFormat::Json;
  return std::nullopt;
}

// The format named by --import-format, else by the file's extension in any case.
std::optional<ImportFormat> formatOf(const std::string& file, const LongOptions& options) {
  // readLongOptions lets only csv or json through for this option, so a format named here is
  // found. It also wins over the extension.
  if (const std::optional<std::string> named = options.lastValue("import-format"))
    return formatNamed(*named);
  const std::size_t dot = file.rfind('.');
  // The last dot counts, so "dump.old.CSV" gives "csv". A dot in a directory name, as in
  // "my.dir/dump", gives "dir/dump", which names no format.
  if (dot == std::string::npos || file == kStandardInput) return std::nullopt;
  std::string extension = file.substr(dot + 1);
  // std::tolower is defined only for unsigned char values and EOF; a byte of a multi-byte name may
  // be negative as a plain char, hence the cast.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return formatNamed(extension);
}

// In blocks straight into the text: a stream copied into a string stream
// goes a few bytes at a time.
bool readAll(std::istream& in, std::string& text) {
  constexpr std::streamsize kBlock = std::streamsize{64} * 1024;
  std::vector<char> block(kBlock);
  while (in.read(block.data(), kBlock) || in.gcount() > 0)
    text.append(block.data(), static_cast<std::size_t>(in.gcount()));
  return !in.bad();
}

// The import file's text. A file of known size is read at once straight
// into a buffer with room past its end for the JSON reader, which then
// parses it where it lies; standard input, a pipe, or a file that turns
// out longer than its size, is read in blocks.
class ImportText {
 public:
  bool read(const std::string& file, std::istream& in) {
    if (file == kStandardInput) return readAll(in, grown_);
    std::ifstream stream(file, std::ios::binary);
    if (!stream) return false;
    std::error_code unknown;
    const std::uintmax_t size = std::filesystem::file_size(file, unknown);
    if (unknown) return readAll(stream, grown_);
    bytes_ = std::make_unique_for_overwrite<char[]>(size + kJsonTextRoom);
    prepareToFill(bytes_.get(), size + kJsonTextRoom);
    stream.read(bytes_.get(), static_cast<std::streamsize>(size));
    if (stream.bad()) return false;
    size_ = static_cast<std::size_t>(stream.gcount());
    // What the room holds does not matter to the reader; it is set all the same.
    std::fill_n(bytes_.get() + size_, kJsonTextRoom, '\0');
    if (stream.peek() == std::ifstream::traits_type::eof()) return !stream.bad();
    grown_.assign(bytes_.get(), size_);
    bytes_.reset();
    return readAll(stream, grown_);
  }
  std::string_view text() const {
    return bytes_ ? std::string_view(bytes_.get(), size_) : std::string_view(grown_);
  }
  std::size_t roomAfter() const { return bytes_ ? kJsonTextRoom : 0; }

 private:
  std::unique_ptr<char[]> bytes_;  // the text and the room, when read at once
  std::size_t size_ = 0;
  std::string grown_;  // else the text
};

// The dry run and the real save both print this text, so their counts read alike, for example "2
// changed, 0 appended, 1 deleted".
std::string summaryOf(const EditOutcome& outcome) {
  return std::to_string(outcome.recordsChanged) + " changed, " +
         std::to_string(outcome.recordsAppended) + " appended, " +
         std::to_string(outcome.recordsDeleted) + " deleted";
}

// SIGHUP, SIGTERM and SIGINT, which end a run for scripts, wait while it
// saves: one of two files saved and a temporary file left is what a signal
// half way through would leave. The signal takes effect when the save's
// result has been written out.
class EndSignalsHeld {
 public:
  EndSignalsHeld(std::ostream& out, std::ostream& err) : out_(out), err_(err) {
    sigset_t held;
    sigemptyset(&held);
    for (const int signalNumber : {SIGHUP, SIGTERM, SIGINT}) sigaddset(&held, signalNumber);
    sigprocmask(SIG_BLOCK, &held, &before_);
  }
  ~EndSignalsHeld() {
    out_.flush();
    err_.flush();
    sigprocmask(SIG_SETMASK, &before_, nullptr);
  }
  EndSignalsHeld(const EndSignalsHeld&) = delete;
  EndSignalsHeld& operator=(const EndSignalsHeld&) = delete;

 private:
  std::ostream& out_;
  std::ostream& err_;
  sigset_t before_{};
};

int usageError(std::ostream& err, const std::string& problem) {
  err << "rosteredit: " << inertUtf8(problem) << "\n";
  return kUsageExitCode;
}

// Writes the files whose records the edits change, and tells the outcome.
int saveChanges(const EditOutcome& outcome, std::ostream& out, std::ostream& err) {
  // The names may hold any byte; these lines go to the terminal.
  const std::string mainFile = inertUtf8(storedFileName(dataState.storedFiles[1]));
  const std::string secondFile =
      dataState.hasSecondFile ? inertUtf8(storedFileName(dataState.storedFiles[2])) : "";
  // Only the files whose records change are written: the others keep their
  // content and their backup.
  std::string changedFiles = sideMatchesFile(1) ? "" : mainFile;
  if (dataState.hasSecondFile && !sideMatchesFile(2))
    changedFiles += (changedFiles.empty() ? "" : " and ") + secondFile;
  const EndSignalsHeld held(out, err);
  if (const SaveFailure failure = saveAll(SaveScope::ChangedFiles); failure != SaveFailure::None) {
    err << "rosteredit: the save failed: " << saveFailureWords(failure) << ". "
        << (onlyTheMainFileSaved()
                ? mainFile + " holds its new records, " + secondFile + " its old ones.\n"
                : std::string("Every file holds its old records.\n"));
    return kSaveFailedExitCode;
  }
  out << "records " << summaryOf(outcome) << "; saved " << changedFiles << "\n";
  return 0;
}

}  // namespace

int runImport(const std::vector<std::string>& arguments, std::istream& in, std::ostream& out,
              std::ostream& err) {
  const LongOptionsRead read = readLongOptions(arguments);
  if (!read.usageError.empty()) return usageError(err, read.usageError);
  const LongOptions& options = read.options;
  const std::optional<std::string> file = options.lastValue("import");
  std::optional<ImportFormat> format;
  if (file && !(format = formatOf(*file, options)))
    return usageError(err, "--import=" + *file + ": name the format with --import-format=csv|json");
  const std::vector<std::string> setValues = options.values("set");
  for (const std::string& value : setValues)
    if (!isSetValue(value))
      return usageError(
          err, "--set=" + value + ": write --set=N.FIELD=VALUE, or 2:N.FIELD=VALUE for side 2");

  // The values read point into the text.
  ImportText text;
  EditsRead edits;
  if (file) {
    if (!text.read(*file, in)) {
      err << "rosteredit: " << inertUtf8(*file) << ": cannot be read (" << std::strerror(errno)
          << ")\n";
      return kNoInputExitCode;
    }
    // The places of the problems name the file; it may hold any byte.
    const std::string name = *file == kStandardInput ? "(standard input)" : inertUtf8(*file);
    edits = *format == ImportFormat::Csv ? readCsvEdits(text.text(), name)
                                         : readJsonEdits(text.text(), name, text.roomAfter());
  }
  const EditsRead sets = readSetEdits(setValues);

  startWithoutTerminal(arguments);
  // The import saves: its files are opened for writing too, as the editor's.
  if (const int failed = loadFilesReporting(err, FileAccess::ReadWrite); failed != 0) return failed;
  const EditOutcome outcome = applyEdits(edits.rows, sets.rows);

  std::vector<std::string> problems = edits.problems;
  problems.insert(problems.end(), sets.problems.begin(), sets.problems.end());
  problems.insert(problems.end(), outcome.problems.begin(), outcome.problems.end());
  if (!problems.empty()) {
    for (const std::string& problem : problems) err << problem << "\n";
    err << "rosteredit: " << counted(problems.size(), "problem") << "; nothing was written\n";
    return kDataErrorExitCode;
  }
  out << outcome.changes;
  if (outcome.changes.empty()) {
    out << "no changes; nothing was written\n";
    return 0;
  }
  if (options.has("dry-run")) {
    out << "dry run: records " << summaryOf(outcome) << "; nothing was written\n";
    return 0;
  }
  return saveChanges(outcome, out, err);
}
