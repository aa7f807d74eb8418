// The --diff run: the fields in which another file, or another slot of the
// save file, differs from the records loaded, with no terminal.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// Exit codes as diff(1) has them; a usage error is 2 as everywhere.
constexpr int kSameExitCode = 0;
constexpr int kDifferentExitCode = 1;

// Loads side 1 as the editor does, then --diff=FILE in the same layout, or
// with -sN --diff-slot=M slot M of the save file (in the image, with
// --image), and prints one line per field that differs: "side 1 #12 武力
// (war): 55 → 100", the loaded value first. FILE is a plain file, also with
// --image; IMAGE:PATH names a file inside a disk image. Both are only
// read. A load failure of either is reported as the editor reports it.
int runDiff(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
