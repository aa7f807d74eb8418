// Sparse files and byte ranges for the storage tests.
#include "storage_test_support.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

#include "support/temp_dir.h"

// Builds the files and byte ranges that save tests start from, and measures what a save left
// behind. The ranges view the pieces' strings without copying them, so the pieces must stay alive
// and unchanged while a request uses them. Failed system calls throw, while differing content
// comes back as a gtest failure.
ByteRange rangeOf(std::uint64_t offset, const std::string& s) {
  return {offset, {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()}};
}

std::vector<ByteRange> rangesOf(const std::vector<Piece>& pieces) {
  std::vector<ByteRange> ranges;
  for (const Piece& piece : pieces) ranges.push_back(rangeOf(piece.first, piece.second));
  return ranges;
}

void writeSparseFile(const std::string& path, std::uint64_t size,
                     const std::vector<Piece>& pieces) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  // Growing the emptied file allocates no data, so whatever no piece covers stays a hole.
  bool written = fd >= 0 && ::ftruncate(fd, static_cast<off_t>(size)) == 0;
  for (const Piece& piece : pieces) {
    // A short write counts as failure, and after one the remaining pieces are skipped.
    written = written && ::pwrite(fd, piece.second.data(), piece.second.size(),
                                  static_cast<off_t>(piece.first)) ==
                             static_cast<ssize_t>(piece.second.size());
  }
  if (fd >= 0) ::close(fd);
  if (!written) throw std::runtime_error("cannot write " + path);
}

std::string readRange(const std::string& path, std::uint64_t offset, std::size_t count) {
  std::string bytes(count, '\0');
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  const ssize_t got = fd < 0 ? -1 : ::pread(fd, bytes.data(), count, static_cast<off_t>(offset));
  if (fd >= 0) ::close(fd);
  if (got < 0) throw std::runtime_error("cannot read " + path);
  // Near the end fewer bytes come back: 20 asked at offset 90 of a 100-byte file give 10.
  bytes.resize(static_cast<std::size_t>(got));
  return bytes;
}

testing::AssertionResult holds(const std::string& path, const std::string& wanted) {
  const std::string now = readFileBytes(path);
  if (now == wanted) return testing::AssertionSuccess();
  // The four-iterator form stops at the shorter end: "abc" against "abcd" parts at 3.
  const auto parted = std::mismatch(now.begin(), now.end(), wanted.begin(), wanted.end());
  return testing::AssertionFailure()
         << path << " holds " << now.size() << " bytes, not the " << wanted.size()
         << " wanted; they part at byte " << (parted.first - now.begin());
}

std::uint64_t allocatedBytes(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) throw std::runtime_error("no " + path);
  // st_blocks counts 512-byte units whatever the file system's block size.
  return static_cast<std::uint64_t>(info.st_blocks) * 512;
}
