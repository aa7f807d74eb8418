// What saving the files loaded writes: one save for each file replaced, and
// the backup name of each.
#pragma once

#include <string>
#include <vector>

#include "data/save.h"

struct SaveTarget {
  std::vector<SideFile> files;  // the sides saved into the target, in order
  std::string backup;           // the name the target's old content gets
};

// The saves of the files loaded, in order: the main file from side 1 (a
// plain one named again, with its case resolved, as every save does), then
// the second file from side 2. Files inside one disk image go into one save
// of the image, so that its backup is the image as it was before both; plain
// files have a save each, even one file loaded as both sides. The backups
// are named by chooseBackupNames, an image's beside the image.
std::vector<SaveTarget> planSaves();
