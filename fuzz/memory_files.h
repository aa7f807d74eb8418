// A folder in memory behind the file services' system calls, for the
// main-loop fuzz entry: the program's loads and saves run unchanged on it,
// so that an input costs no kernel work for its files. Paths are plain
// names in that one folder ("." is the folder itself).
#pragma once

#include <string>
#include <vector>

// Puts the memory versions into systemCalls (console/os/files.h) and
// empties the folder.
void useMemoryFiles();
// Puts the real calls back.
void useRealFiles();

// Removes every file.
void clearMemoryFiles();
// A new file of that name, mode 0644, that reads these bytes: they must
// outlive it, and it takes a copy of its own when it is first written.
void putMemoryFile(const std::string& name, const std::string& bytes);
// The bytes of a file; nullptr when no file has that name.
const std::string* memoryFileBytes(const std::string& name);
// Every name in the folder, in order.
std::vector<std::string> memoryFileNames();
