// Writing the loaded records to stdout as text, CSV or JSON for scripts,
// with no terminal: `rosteredit --dump[=FORMAT]` and `--dump-all[=FORMAT]`.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// Exit code of a --dump option the program does not know, the same as for
// a bad --ambiguous value.
constexpr int kDumpUsageExitCode = 1;

// Loads as the editor does (the same options and second file) and writes
// every record in use, or every record with --dump-all; returns the exit
// code. A load failure prints the editor's report on err.
int runDump(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
int runDump(const std::vector<std::string>& arguments);
