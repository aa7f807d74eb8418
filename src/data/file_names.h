// Which files the data files are: the two fixed names with their case
// fallback, and the backup name of each file that a save writes.
#pragma once

#include <string>
#include <vector>

constexpr char kBaseDataFileName[] = "kvdata.q8";
constexpr char kSaveDataFileName[] = "savedata.q8";

// name itself when it exists. Otherwise, for a name without a directory, the
// file of the current directory whose name differs from it only in ASCII
// case (the first in byte order when there are several); else name. The
// game's files often come from a disk image in upper case (KVDATA.Q8).
std::string resolveDataFileName(const std::string& name);

// The same name written alike ("./kvdata.q8" and "kvdata.q8"), or two names
// of one existing file (an absolute path, a hard link).
bool namesSameFile(const std::string& a, const std::string& b);

// The main file of the mode in force (kvdata.q8 or savedata.q8), resolved.
std::string mainDataFileName();

// The backup names of files that are saved together, in their order.
//
// The backup of a file is NAME.bak in the current directory, NAME being the
// name part of splitPath (kvdata.q8 -> kvdata.bak). When that name is one of
// the files being saved, or the backup already chosen for an earlier file,
// the file's whole base name followed by ".bak" is tried (kvdata.q8.bak),
// and then ".bak" is appended again until the name is free. So no save can
// replace a file being saved, or a backup made a moment before by the same
// save, and no file's previous content is lost: a file loaded as both sides
// gets kvdata.bak for its first save and kvdata.q8.bak for its second.
// A file k with besideFile[k] set (a disk image) has its backup beside it
// instead, in its own directory (pc98/game.hdi -> pc98/game.bak).
std::vector<std::string> chooseBackupNames(const std::vector<std::string>& files,
                                           const std::vector<bool>& besideFile = {});
