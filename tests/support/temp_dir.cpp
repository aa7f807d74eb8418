// Temporary directories and whole-file helpers for tests.
#include "support/temp_dir.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

// Gives a test its own directory as the current one and offers helpers that read, write and look
// for whole files. The constructor remembers the directory it came from, and the destructor
// returns there before deleting. The current directory belongs to the whole process, so nested
// objects must end in reverse order of their creation.
TempDir::TempDir() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "rosteredit-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so it needs the string's writable buffer, and pattern holds
  // the real name afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  previous_ = std::filesystem::current_path().string();
  std::filesystem::current_path(path_);
}

// The error_code overloads keep a failed step from throwing out of a destructor. Going back first
// avoids leaving the process in a deleted directory.
TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
  std::filesystem::remove_all(path_, ignored);
}

// In one read: the fuzz entries read whole save files for every input.
std::string readFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  // The file was opened at its end, so the position is its size; -1 marks a failed open.
  const std::streamoff size = in ? std::streamoff{in.tellg()} : -1;
  if (size < 0) throw std::runtime_error("cannot read " + path);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  in.seekg(0);
  // Fewer bytes than the measured size count as an error, while an empty file reads zero bytes and
  // succeeds.
  if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
    throw std::runtime_error("cannot read " + path);
  return bytes;
}

void writeFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

bool fileExists(const std::string& path) {
  std::error_code ignored;
  // Looks at the link itself, so a symbolic link with a missing target counts as existing.
  return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}
