// The saves of both sides: the main file named again, the files of one
// image together, and their backup names.
#include "data/save_targets.h"

#include "data/data_state.h"
#include "data/file_names.h"

// Renames a plain main file, then gives each loaded side a target or joins it to an earlier one.
// Targets, names and images grow together, so index k means the same target in all three and in
// backups.
std::vector<SaveTarget> planSaves() {
  StoredFile& main = dataState.storedFiles[1];
  if (!main.inImage) {
    dataState.mainFileName = mainDataFileName();
    // Replaced through the reference before the loop takes its address for the target.
    main = plainStoredFile(dataState.mainFileName);
  }
  std::vector<SaveTarget> targets;
  std::vector<std::string> names;
  std::vector<bool> images;
  const int sides = dataState.hasSecondFile ? 2 : 1;
  for (int side = 1; side <= sides; ++side) {
    StoredFile& file = dataState.storedFiles[static_cast<std::size_t>(side)];
    bool joined = false;
    // With both sides in one image, side 2 matches names[0] and a single target holds both.
    for (std::size_t k = 0; k < targets.size() && file.inImage && !joined; ++k) {
      joined = images[k] && names[k] == file.name;
      if (joined) targets[k].files.push_back({side, &file});
    }
    if (joined) continue;
    targets.push_back({{{side, &file}}, {}});
    names.push_back(file.name);
    images.push_back(file.inImage.has_value());
  }
  const std::vector<std::string> backups = chooseBackupNames(names, images);
  for (std::size_t k = 0; k < targets.size(); ++k) targets[k].backup = backups[k];
  return targets;
}
