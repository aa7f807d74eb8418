// Saving a file as a patched copy: check, copy, patch, flush, backup first,
// then the rename that puts the new content in place.
#include "storage/save_engine.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "console/os/files.h"
#include "console/os/runtime.h"
#include "storage/content_copy.h"
#include "storage/file_io.h"

namespace {

// The expected ranges are compared a chunk at a time.
constexpr std::size_t kCompareChunk = std::size_t{64} * 1024;

bool withinFile(const std::vector<ByteRange>& ranges, std::uint64_t size) {
  return std::all_of(ranges.begin(), ranges.end(), [&](const ByteRange& range) {
    return range.offset <= size && range.bytes.size() <= size - range.offset;
  });
}

IoStatus compareExpected(int fd, const std::vector<ByteRange>& expected, bool& same) {
  same = true;
  std::vector<std::uint8_t> chunk;
  for (const ByteRange& range : expected) {
    for (std::size_t done = 0; same && done < range.bytes.size();) {
      const std::size_t count = std::min(kCompareChunk, range.bytes.size() - done);
      chunk.resize(count);
      const IoStatus status = readAt(fd, chunk.data(), count, range.offset + done);
      // A file that shrank meanwhile has changed too.
      if (status.code == kIoShortRead) same = false;
      if (!status.ok()) return same ? status : kIoOk;
      same = std::memcmp(chunk.data(), range.bytes.data() + done, count) == 0;
      done += count;
    }
  }
  return kIoOk;
}

// The file name of a path is one of the save's own temporary names, which a
// save removes: such a file is never saved, nor made a backup.
bool isTemporaryName(const std::string& path) {
  const PathParts parts = splitPath(path);
  const std::string name = parts.name + parts.extension;
  return name == kTempFileName || name == kTempBackupName;
}

// The backup written as the target's own name ("./kvdata.q8" for
// "kvdata.q8") cannot hold the old content once the target is replaced.
bool backupIsTarget(const std::string& backup, const std::string& target) {
  namespace fs = std::filesystem;
  return !backup.empty() &&
         fs::path(backup).lexically_normal() == fs::path(target).lexically_normal();
}

// As many links as the kernel follows in one path before it gives ELOOP.
constexpr int kMostLinks = 40;

// The file that path names, through any symbolic links. The save replaces
// that file, beside it: renamed over the link instead, the new content
// would take the link's place while the file it named stayed old.
IoStatus followLinks(std::string& path) {
  std::string text(PATH_MAX, '\0');
  for (int link = 0; link < kMostLinks; ++link) {
    const ssize_t length = systemCalls.readlink(path.c_str(), text.data(), text.size());
    if (length < 0) return errno == EINVAL ? kIoOk : lastCallStatus();
    if (static_cast<std::size_t>(length) == text.size()) return ioStatusFromErrno(ENAMETOOLONG);
    const std::string_view pointsTo(text.data(), static_cast<std::size_t>(length));
    path = pointsTo.starts_with('/') ? std::string(pointsTo)
                                     : splitPath(path).directory.append(pointsTo);
  }
  return ioStatusFromErrno(ELOOP);
}

std::string directoryOf(const std::string& path) {
  const std::string directory = splitPath(path).directory;
  return directory.empty() ? "." : directory;
}

IoStatus removeName(const std::string& path) {
  return systemCalls.unlink(path.c_str()) == 0 || errno == ENOENT ? kIoOk : lastCallStatus();
}

// Makes renames in a directory survive a crash. A file system that cannot
// flush a directory (EINVAL) keeps them in order by itself.
IoStatus flushDirectory(const std::string& path) {
  Descriptor directory(systemCalls.open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
  if (!directory.isOpen()) return lastCallStatus();
  if (systemCalls.fsync(directory.fd()) != 0 && errno != EINVAL) return lastCallStatus();
  return directory.close();
}

// What this save has created, removed again when it fails.
struct Made {
  std::string temp;
  std::string tempBackup;  // until it has the backup name
};

void removeMade(const Made& made) {
  if (!made.temp.empty()) systemCalls.unlink(made.temp.c_str());
  if (!made.tempBackup.empty()) systemCalls.unlink(made.tempBackup.c_str());
}

SaveResult abandon(const Made& made, SaveStep step, IoStatus status) {
  removeMade(made);
  return {step, status};
}

// A new file of that name, mode 0600: whatever had the name before (a
// leftover of an interrupted save, a planted link) is removed, never
// followed, and a file that appears meanwhile is not opened.
IoStatus createExclusive(const std::string& path, Descriptor& file, std::string& made) {
  if (IoStatus status = removeName(path); !status.ok()) return status;
  file.reset(
      systemCalls.open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!file.isOpen()) return lastCallStatus();
  made = path;
  return kIoOk;
}

// Owner and group as the old file's where the process may give them (as
// root, or ids of its own), at least the group when it may give that; then
// the permission bits, after fchown, which clears set-id bits.
IoStatus keepOwnerAndMode(int fd, const struct stat& old) {
  auto mayNot = [] { return errno == EPERM || errno == EINVAL; };
  if (systemCalls.fchown(fd, old.st_uid, old.st_gid) != 0) {
    if (!mayNot()) return lastCallStatus();
    if (systemCalls.fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0 && !mayNot())
      return lastCallStatus();
  }
  return systemCalls.fchmod(fd, old.st_mode & 07777) == 0 ? kIoOk : lastCallStatus();
}

IoStatus finishCopy(Descriptor& copy, const struct stat& old) {
  if (IoStatus status = keepOwnerAndMode(copy.fd(), old); !status.ok()) return status;
  if (systemCalls.fsync(copy.fd()) != 0) return lastCallStatus();
  return copy.close();
}

// Where links are refused: file systems with one name per file (EPERM from
// FAT, ENOTSUP, EMLINK), a backup on another file system, and a file the
// process does not own under protected hard links (EPERM).
bool linkRefused(int error) {
  return error == EPERM || error == ENOTSUP || error == EOPNOTSUPP || error == EMLINK ||
         error == EXDEV;
}

// The backup name is a hard link of the file already; a symbolic link to
// it is not, since it would name the new content after the save.
bool alreadyNamed(const std::string& path, const struct stat& old) {
  struct stat other {};
  char pointsTo = 0;
  return old.st_nlink > 1 && systemCalls.stat(path.c_str(), &other) == 0 &&
         other.st_dev == old.st_dev && other.st_ino == old.st_ino &&
         systemCalls.readlink(path.c_str(), &pointsTo, 1) < 0;
}

// The old content under the backup name, by way of bak.$$$, so that an
// older backup is replaced only by a complete one.
IoStatus keepOldContent(const std::string& target, const std::string& backup, int source,
                        const struct stat& old, Made& made) {
  if (alreadyNamed(backup, old)) return kIoOk;
  const std::string tempBackup = splitPath(backup).directory + kTempBackupName;
  if (IoStatus status = removeName(tempBackup); !status.ok()) return status;
  if (systemCalls.link(target.c_str(), tempBackup.c_str()) == 0) {
    made.tempBackup = tempBackup;
  } else {
    if (!linkRefused(errno)) return lastCallStatus();
    Descriptor copy;
    IoStatus status = createExclusive(tempBackup, copy, made.tempBackup);
    if (status.ok())
      status = copyContent(source, copy.fd(), static_cast<std::uint64_t>(old.st_size));
    if (status.ok()) status = finishCopy(copy, old);
    if (!status.ok()) return status;
  }
  if (systemCalls.rename(tempBackup.c_str(), backup.c_str()) != 0) return lastCallStatus();
  made.tempBackup.clear();
  return flushDirectory(directoryOf(backup));
}

}  // namespace

SaveResult savePatched(const SaveRequest& request) {
  const std::string& backup = request.backup;
  std::string path = request.target;
  if (isTemporaryName(path) || isTemporaryName(backup))
    return {SaveStep::Open, IoStatus{kIoAccessDenied}};
  if (IoStatus status = followLinks(path); !status.ok()) return {SaveStep::Open, status};
  if (isTemporaryName(path) || backupIsTarget(backup, path) ||
      backupIsTarget(backup, request.target))
    return {SaveStep::Open, IoStatus{kIoAccessDenied}};
  Descriptor target(systemCalls.open(path.c_str(), O_RDONLY | O_CLOEXEC, 0));
  if (!target.isOpen()) return {SaveStep::Open, lastCallStatus()};
  struct stat old {};
  if (systemCalls.fstat(target.fd(), &old) != 0) return {SaveStep::Open, lastCallStatus()};
  if (!S_ISREG(old.st_mode)) return {SaveStep::Open, IoStatus{kIoAccessDenied}};
  const auto size = static_cast<std::uint64_t>(old.st_size);

  if (request.expectedSize && *request.expectedSize != size) return {SaveStep::Changed, kIoOk};
  if (!withinFile(request.patches, size) || !withinFile(request.expected, size))
    return {SaveStep::OutsideFile, IoStatus{kIoShortRead}};
  bool same = true;
  if (IoStatus status = compareExpected(target.fd(), request.expected, same); !status.ok())
    return {SaveStep::ReadExpected, status};
  if (!same) return {SaveStep::Changed, kIoOk};

  Made made;
  Descriptor copy;
  if (IoStatus status = createExclusive(splitPath(path).directory + kTempFileName, copy, made.temp);
      !status.ok())
    return abandon(made, SaveStep::CreateTemp, status);
  if (IoStatus status = copyContent(target.fd(), copy.fd(), size); !status.ok())
    return abandon(made, SaveStep::Copy, status);
  for (const ByteRange& patch : request.patches) {
    if (IoStatus status = writeAt(copy.fd(), patch.bytes.data(), patch.bytes.size(), patch.offset);
        !status.ok())
      return abandon(made, SaveStep::Patch, status);
  }
  if (IoStatus status = finishCopy(copy, old); !status.ok())
    return abandon(made, SaveStep::Flush, status);
  if (!backup.empty()) {
    if (IoStatus status = keepOldContent(path, backup, target.fd(), old, made); !status.ok())
      return abandon(made, SaveStep::Backup, status);
  }
  if (systemCalls.rename(made.temp.c_str(), path.c_str()) != 0)
    return abandon(made, SaveStep::Replace, lastCallStatus());
  // The new content is in place: a directory that cannot be flushed now
  // does not undo the save.
  static_cast<void>(flushDirectory(directoryOf(path)));
  return {};
}

IoStatus writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
  if (isTemporaryName(path)) return IoStatus{kIoAccessDenied};
  Made made;
  Descriptor file;
  IoStatus status = createExclusive(splitPath(path).directory + kTempFileName, file, made.temp);
  if (status.ok()) status = writeAt(file.fd(), bytes.data(), bytes.size(), 0);
  if (status.ok() && systemCalls.fsync(file.fd()) != 0) status = lastCallStatus();
  if (status.ok()) status = file.close();
  if (status.ok() && systemCalls.rename(made.temp.c_str(), path.c_str()) != 0)
    status = lastCallStatus();
  if (!status.ok()) {
    removeMade(made);
    return status;
  }
  static_cast<void>(flushDirectory(directoryOf(path)));
  return kIoOk;
}
