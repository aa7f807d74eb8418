// The case fallback of the data file names and the choice of backup names.
#include "data/file_names.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "console/os/files.h"
#include "data/data_state.h"

namespace {

bool exists(const std::string& name) {
  struct stat info {};
  return systemCalls.stat(name.c_str(), &info) == 0;
}

bool equalIgnoringAsciiCase(const std::string& a, const std::string& b) {
  // Only A to Z are folded. The casts to unsigned char keep bytes of 128 and above from turning
  // negative, so the bytes of a non-ASCII name must match exactly.
  auto lower = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
           return lower(static_cast<unsigned char>(x)) == lower(static_cast<unsigned char>(y));
         });
}

// Taken means naming the same file, not merely being spelled alike: "./a.bak" blocks "a.bak".
bool isTaken(const std::string& candidate, const std::vector<std::string>& files,
             const std::vector<std::string>& chosen) {
  auto hit = [&](const std::string& name) { return namesSameFile(candidate, name); };
  return std::any_of(files.begin(), files.end(), hit) ||
         std::any_of(chosen.begin(), chosen.end(), hit);
}

}  // namespace

bool namesSameFile(const std::string& a, const std::string& b) {
  namespace fs = std::filesystem;
  // The comparison of normalised spellings needs no file on disk, so it also works for a backup
  // that has not been written yet.
  return fs::path(a).lexically_normal() == fs::path(b).lexically_normal() || sameFile(a, b);
}

std::string resolveDataFileName(const std::string& name) {
  if (exists(name) || name.find('/') != std::string::npos) return name;
  std::error_code error;
  std::string found;
  // When the directory cannot be opened, error is set and the loop runs zero times, so name comes
  // back unchanged.
  for (const auto& entry : std::filesystem::directory_iterator(".", error)) {
    // Directory order is unspecified; keeping the smallest match makes the choice repeatable
    // (KVDATA.Q8 before Kvdata.q8).
    const std::string candidate = entry.path().filename().string();
    if (equalIgnoringAsciiCase(candidate, name) && (found.empty() || candidate < found))
      found = candidate;
  }
  return found.empty() ? name : found;
}

std::string mainDataFileName() {
  return resolveDataFileName(dataState.saveMode ? kSaveDataFileName : kBaseDataFileName);
}

std::vector<std::string> chooseBackupNames(const std::vector<std::string>& files,
                                           const std::vector<bool>& besideFile) {
  std::vector<std::string> chosen;
  for (std::size_t k = 0; k < files.size(); ++k) {
    const PathParts parts = splitPath(files[k]);
    // The size test lets besideFile be shorter than files, or empty as by default.
    const std::string name =
        (k < besideFile.size() && besideFile[k] ? parts.directory : "") + parts.name;
    std::string candidate = name + ".bak";
    // For files a.q8 and a.bak, the first gets a.q8.bak, because a.bak is being saved, and the
    // second gets a.bak.bak.
    if (isTaken(candidate, files, chosen)) {
      candidate = name + parts.extension + ".bak";
      while (isTaken(candidate, files, chosen)) candidate += ".bak";
    }
    chosen.push_back(candidate);
  }
  return chosen;
}
