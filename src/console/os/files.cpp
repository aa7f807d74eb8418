// File services over the system-call table, with the old run-time's codes.
#include "console/os/files.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "console/os/runtime.h"

namespace {

// Runs file operations through the replaceable systemCalls table and reports most outcomes as an
// IoStatus, taking failures from errno. A DataFile carries the descriptor from one call to the
// next: openExisting sets it, readBlock and seekTo share its kernel file position, and closeFile
// resets it to -1. Operations that need the descriptor answer kNotOpen while it is negative.
int realOpen(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
int realStat(const char* path, struct stat* info) { return ::stat(path, info); }
int realLstat(const char* path, struct stat* info) { return ::lstat(path, info); }
int realClone(int destination, int source) { return ::ioctl(destination, FICLONE, source); }

// Filled by position, so the order must match the members of SystemCalls; neighbours of the same
// signature, such as rename and link, would swap without a compile error.
constexpr SystemCalls kRealCalls = {realOpen,          ::close,  ::read,     ::pread,     ::lseek,
                                    ::fstat,           realStat, ::fsync,    ::fchmod,    ::unlink,
                                    ::rename,          ::link,   ::pwrite,   ::ftruncate, realClone,
                                    ::copy_file_range, ::fchown, ::readlink, realLstat};

constexpr IoStatus kNotOpen{kIoFileNotOpen};

// The failure of the system call that just returned.
IoStatus failureFromErrno() { return ioStatusFromErrno(errno); }

bool notOpen(const DataFile& file) { return file.fd < 0; }

}  // namespace

// A mutable copy: replacing an entry redirects the operations below, while kRealCalls stays
// intact.
SystemCalls systemCalls = kRealCalls;

const SystemCalls& realSystemCalls() { return kRealCalls; }

IoStatus openExisting(DataFile& file, const std::string& name, FileAccess access) {
  file.name = name;
  const int mode = access == FileAccess::ReadOnly ? O_RDONLY : O_RDWR;
  file.fd = systemCalls.open(name.c_str(), mode | O_CLOEXEC, 0);
  return file.fd >= 0 ? kIoOk : failureFromErrno();
}

// Loops because one read may give less than asked. With count 100 and a file ending after 60
// bytes, it gives kIoShortRead and sets transferred to 60.
IoStatus readBlock(DataFile& file, void* buffer, std::size_t count, std::size_t* transferred) {
  std::size_t done = 0;
  if (transferred != nullptr) *transferred = 0;
  if (notOpen(file)) return kNotOpen;
  auto* bytes = static_cast<unsigned char*>(buffer);
  while (done < count) {
    const ssize_t got = systemCalls.read(file.fd, bytes + done, count - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return failureFromErrno();
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
    // Updated on each pass, so a later failure still reports the bytes already in buffer.
    if (transferred != nullptr) *transferred = done;
  }
  return done == count ? kIoOk : IoStatus{kIoShortRead};
}

IoStatus seekTo(DataFile& file, std::uint32_t position) {
  if (notOpen(file)) return kNotOpen;
  return systemCalls.lseek(file.fd, static_cast<off_t>(position), SEEK_SET) >= 0
             ? kIoOk
             : failureFromErrno();
}

IoStatus fileInfo(DataFile& file, FileInfo& info) {
  if (notOpen(file)) return kNotOpen;
  struct stat status {};
  if (systemCalls.fstat(file.fd, &status) != 0) return failureFromErrno();
  info.size = static_cast<std::uint64_t>(status.st_size);
  // Drops the file type bits, keeping the permissions with set-user-ID, set-group-ID and sticky.
  info.permissions = status.st_mode & 07777;
  info.device = status.st_dev;
  return kIoOk;
}

IoStatus closeFile(DataFile& file) {
  if (notOpen(file)) return kNotOpen;
  const int fd = file.fd;
  // Cleared before the close, so a second call cannot close a reused descriptor number.
  file.fd = -1;
  // The descriptor is gone even when close reports an error.
  return systemCalls.close(fd) == 0 ? kIoOk : failureFromErrno();
}

void closeAfterFailure(DataFile& file) {
  if (!notOpen(file)) static_cast<void>(closeFile(file));
}

IoStatus deleteFile(const std::string& name) {
  // A file that is already absent counts as deleted.
  return (systemCalls.unlink(name.c_str()) == 0 || errno == ENOENT) ? kIoOk : failureFromErrno();
}

// Compares device and inode, so hard links and symbolic links to one file match; false also when
// either stat fails.
bool sameFile(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  if (systemCalls.stat(a.c_str(), &first) != 0 || systemCalls.stat(b.c_str(), &second) != 0)
    return false;
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

PathParts splitPath(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  // Searching from nameStart ignores dots in directories: "d.x/a.b.c" splits into "d.x/", "a" and
  // ".b.c".
  const std::size_t dot = path.find('.', nameStart);
  const std::size_t nameEnd = dot == std::string::npos ? path.size() : dot;
  return PathParts{path.substr(0, nameStart), path.substr(nameStart, nameEnd - nameStart),
                   path.substr(nameEnd)};
}
