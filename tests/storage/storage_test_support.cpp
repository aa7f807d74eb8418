// Sparse files, byte ranges and child processes for the storage tests.
#include "storage_test_support.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include "support/temp_dir.h"

// Ranges made here point into the strings they are given, so those strings must stay alive and
// unchanged while a save uses them. The file helpers work on raw descriptors and throw when a
// system call fails, whereas a content mismatch comes back as an assertion result. A child's text
// returns through a pipe, and its exit code is collected after that.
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
  // Extending the empty file writes no data, so bytes that no piece covers read as zero.
  bool written = fd >= 0 && ::ftruncate(fd, static_cast<off_t>(size)) == 0;
  for (const Piece& piece : pieces) {
    // A short write counts as a failure, and after one no further piece is written; the descriptor
    // is still closed before the throw.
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
  // A range that crosses the end comes back shorter: 20 bytes at offset 90 of a 100-byte file give
  // 10.
  bytes.resize(static_cast<std::size_t>(got));
  return bytes;
}

testing::AssertionResult holds(const std::string& path, const std::string& wanted) {
  const std::string now = readFileBytes(path);
  if (now == wanted) return testing::AssertionSuccess();
  // With both ends given, the search stops at the shorter content, so a truncated file is reported
  // as parting at its own length.
  const auto parted = std::mismatch(now.begin(), now.end(), wanted.begin(), wanted.end());
  return testing::AssertionFailure()
         << path << " holds " << now.size() << " bytes, not the " << wanted.size()
         << " wanted; they part at byte " << (parted.first - now.begin());
}

std::uint64_t allocatedBytes(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) throw std::runtime_error("no " + path);
  return static_cast<std::uint64_t>(info.st_blocks) * 512;
}

ChildOutcome runInChild(const std::function<std::string()>& body) {
  int channel[2];
  if (::pipe(channel) != 0) throw std::runtime_error("pipe failed");
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    ::close(channel[0]);
    std::string report;
    try {
      report = body();
    } catch (const std::exception& error) {
      report = std::string("exception: ") + error.what();
    }
    // A pipe may take only part of the report, so writing resumes at done. Leaving by _exit keeps
    // the caller's destructors and exit handlers from also running in the child.
    for (std::size_t done = 0; done < report.size();) {
      const ssize_t put = ::write(channel[1], report.data() + done, report.size() - done);
      if (put <= 0) ::_exit(2);
      done += static_cast<std::size_t>(put);
    }
    ::_exit(0);
  }
  ::close(channel[1]);
  ChildOutcome outcome;
  char buffer[4096];
  // Reading to the end comes before waitpid: a child blocked on a full pipe would never exit.
  while (true) {
    const ssize_t got = ::read(channel[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    outcome.report.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(channel[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // A signal maps to 128 plus its number, so signal 9 gives 137.
  outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return outcome;
}
