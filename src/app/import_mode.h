// The --import and --set run: edits from an edited dump or the command
// line, checked, listed, and saved as the S key saves, with no terminal.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// sysexits' EX_DATAERR: a problem in the edits; nothing was written.
constexpr int kDataErrorExitCode = 65;
// EX_NOINPUT: the import file cannot be read.
constexpr int kNoInputExitCode = 66;
// EX_IOERR: the save failed; each file holds its old or its new content.
constexpr int kSaveFailedExitCode = 74;

// Loads as the editor does, applies the import file (in, for "-") and the
// --set values, and prints one line per field changed on out. Then saves
// both files, unless --dry-run was given or nothing changed; every problem
// goes to err and leaves the files as they are. Returns the exit code.
int runImport(const std::vector<std::string>& arguments, std::istream& in, std::ostream& out,
              std::ostream& err);
