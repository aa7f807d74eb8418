// Writing the loaded records to stdout as text, CSV or JSON for scripts,
// with no terminal: `rosteredit --dump[=FORMAT]` and `--dump-all[=FORMAT]`.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

struct LongOptions;

constexpr std::string_view kDumpOption = "dump";
constexpr std::string_view kDumpAllOption = "dump-all";

// True when the options ask for a dump instead of the editor.
bool asksForDump(const LongOptions& options);

// Loads as the editor does (the same options and second file) and writes
// every record in use, or every record with --dump-all; returns the exit
// code. A load failure prints the editor's report on err.
int runDump(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
int runDump(const std::vector<std::string>& arguments);
