// File services of the old run-time on POSIX calls: every call goes through
// one table of function pointers, so that a test can make any of them fail.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "console/os/io_status.h"

// The system calls of the load and save paths. systemCalls starts as the
// real calls; a test swaps entries and puts realSystemCalls() back.
struct SystemCalls {
  int (*open)(const char* path, int flags, mode_t mode);
  int (*close)(int fd);
  ssize_t (*read)(int fd, void* buffer, std::size_t count);
  ssize_t (*pread)(int fd, void* buffer, std::size_t count, off_t offset);
  off_t (*lseek)(int fd, off_t offset, int whence);
  int (*fstat)(int fd, struct stat* info);
  int (*stat)(const char* path, struct stat* info);
  int (*fsync)(int fd);
  int (*fchmod)(int fd, mode_t mode);
  int (*unlink)(const char* path);
  int (*rename)(const char* from, const char* to);
  int (*link)(const char* from, const char* to);
  // The save engine's calls (storage/save_engine.h).
  ssize_t (*pwrite)(int fd, const void* buffer, std::size_t count, off_t offset);
  int (*ftruncate)(int fd, off_t size);
  // ioctl FICLONE: destination becomes a copy of source sharing its blocks.
  int (*ficlone)(int destination, int source);
  ssize_t (*copyFileRange)(int in, off64_t* inOffset, int out, off64_t* outOffset,
                           std::size_t count, unsigned flags);
  int (*fchown)(int fd, uid_t owner, gid_t group);
  // A target named through a symbolic link is saved where the link points.
  ssize_t (*readlink)(const char* path, char* buffer, std::size_t size);
  // Whether a name is taken at all, a link that points nowhere included.
  int (*lstat)(const char* path, struct stat* info);
};

extern SystemCalls systemCalls;
const SystemCalls& realSystemCalls();

// An open file; fd -1 when the opening failed or after closing.
struct DataFile {
  int fd = -1;
  std::string name;
};

// Every service below returns kIoOk on success and otherwise the old
// run-time's code of the failure. A step on a file that is not open gives 103.

// How a load opens a data file: the editor and the import, which go on to
// save, open it for reading and writing, as the old run-time did, so that a
// file they could not save is refused at once; the runs that write nothing
// (the dump, --diff) need only read it.
enum class FileAccess { ReadWrite, ReadOnly };

// Opens an existing file.
IoStatus openExisting(DataFile& file, const std::string& name,
                      FileAccess access = FileAccess::ReadWrite);
// Reads exactly count bytes; fewer (the end of the file) gives 100.
// transferred, when given, receives how many bytes were read.
IoStatus readBlock(DataFile& file, void* buffer, std::size_t count,
                   std::size_t* transferred = nullptr);
// Positions from the start of the file; beyond the end is no error.
IoStatus seekTo(DataFile& file, std::uint32_t position);
// Size, permission bits and device of an open file.
struct FileInfo {
  std::uint64_t size = 0;
  mode_t permissions = 0;
  dev_t device = 0;
};
IoStatus fileInfo(DataFile& file, FileInfo& info);
// Closing a file that is not open gives 103.
IoStatus closeFile(DataFile& file);
// Closes the file if it is still open, after a failure that the caller
// reports; how the closing went adds nothing to that report.
void closeAfterFailure(DataFile& file);

// Removes a name; kIoOk as well when there was nothing of that name. A
// symbolic link is removed itself, never its target.
IoStatus deleteFile(const std::string& name);
// True when both names exist and name the same file.
bool sameFile(const std::string& a, const std::string& b);

// A path split at the last "/" (directory, through it) and the next "."
// after that (name, and the extension from the dot). Nothing is cut.
struct PathParts {
  std::string directory;
  std::string name;
  std::string extension;
};
PathParts splitPath(const std::string& path);
