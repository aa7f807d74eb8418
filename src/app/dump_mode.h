// The --dump run: the loaded records on stdout as text, CSV or JSON for
// scripts, with no terminal: `rosteredit --dump[=FORMAT]`, `--dump-all`.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// Loads as the editor does (the same options and second file, but only
// reading the files) and writes every record in use, or every record with
// --dump-all; returns the exit code. A load failure prints the editor's
// report on err.
int runDump(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
