// The memory folder: files as byte strings shared by their names, open
// descriptors with their offsets, and the calls of the system-call table
// on them, with the errno values the kernel gives for the same misuse.
#include "memory_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "console/os/files.h"

namespace {

// A file's bytes are its own, or until its first write those of a text
// it was put in with.
struct Inode {
  // Not the file's content while shared is set; read it through content() and change it through
  // writable().
  std::string own;
  // Not owned: the text must outlive this use of it, which ends at the first write or when the
  // file is gone.
  const std::string* shared = nullptr;
  mode_t mode = 0644;
  uid_t owner = 0;
  gid_t group = 0;
  // Counts names only, kept by name() and unname(). An open descriptor keeps the bytes alive
  // through its shared_ptr, so a file can be open with 0 links.
  nlink_t links = 0;
  ino_t number = 0;
};

// Each open makes its own entry, so two descriptors of one file share its bytes but not their
// offsets.
struct OpenFile {
  std::shared_ptr<Inode> inode;  // null for the folder itself
  off_t offset = 0;
  bool readable = false;
  bool writable = false;
};

const std::string& content(const Inode& inode) {
  return inode.shared != nullptr ? *inode.shared : inode.own;
}

// Every change of a file's bytes goes through here, so that the text it was put in with stays as
// it was. The copy is made before shared is dropped, and assign can use the room of a spare
// buffer.
std::string& writable(Inode& inode) {
  if (inode.shared != nullptr) inode.own.assign(*inode.shared);
  inode.shared = nullptr;
  return inode.own;
}

struct Folder {
  // std::less<> allows a lookup by string_view, without building a string for each call.
  std::map<std::string, std::shared_ptr<Inode>, std::less<>> names;
  std::map<int, OpenFile> open;
  // Starts after the standard streams 0 to 2. Numbers are not reused before the folder is cleared,
  // so a descriptor used after its close gets EBADF instead of reaching another file.
  int nextDescriptor = 3;
  // Starts at 1, since describe leaves the folder's own inode number 0.
  ino_t nextInode = 1;
  // Byte buffers of files gone, kept with their room: a save copies a
  // whole file, and new memory of that size for every input would cost
  // fresh pages under the address sanitizer.
  std::vector<std::string> spare;
};

Folder folder;

constexpr dev_t kDevice = 1;
constexpr char kFolderName[] = ".";

// Gives -1 in the return type of the failing call, with errno set as a system call leaves it.
template <typename Result>
Result fail(int error) {
  errno = error;
  return static_cast<Result>(-1);
}

// The new file has no name and 0 links until name() enters it. A spare buffer is emptied but keeps
// its room, so the next large write need not allocate.
std::shared_ptr<Inode> newInode(mode_t mode) {
  auto inode = std::make_shared<Inode>();
  if (!folder.spare.empty()) {
    inode->own = std::move(folder.spare.back());
    inode->own.clear();
    folder.spare.pop_back();
  }
  // Keeps the permission, set-id and sticky bits and drops any file type bits; describe adds the
  // type itself.
  inode->mode = mode & 07777;
  inode->owner = geteuid();
  inode->group = getegid();
  inode->number = folder.nextInode++;
  return inode;
}

std::shared_ptr<Inode> named(const char* path) {
  const auto found = folder.names.find(std::string_view(path));
  return found == folder.names.end() ? nullptr : found->second;
}

// Takes away the name only; the file itself goes when no other name, descriptor or local pointer
// holds it.
void unname(const std::string& path) {
  const auto found = folder.names.find(path);
  if (found == folder.names.end()) return;
  --found->second->links;
  folder.names.erase(found);
}

// A file that had this name before loses a link first. The pointer passed must be the caller's own
// and not the entry in the map, because unname erases that entry while the reference is still
// needed.
void name(const std::string& path, const std::shared_ptr<Inode>& inode) {
  unname(path);
  ++inode->links;
  folder.names[path] = inode;
}

// The pointer stays valid while other descriptors are opened or closed, and ends with the close of
// this one.
OpenFile* descriptor(int fd) {
  const auto found = folder.open.find(fd);
  return found == folder.open.end() ? nullptr : &found->second;
}

// An open regular file, for reading or writing; null with errno set otherwise.
OpenFile* fileFor(int fd, bool writing) {
  OpenFile* file = descriptor(fd);
  // A wrong access mode counts as a bad descriptor. As the folder can only be opened for reading,
  // writing to it ends here with EBADF, while reading it gets as far as EISDIR.
  if (file == nullptr || !(writing ? file->writable : file->readable)) {
    errno = EBADF;
    return nullptr;
  }
  if (!file->inode) {
    errno = EISDIR;
    return nullptr;
  }
  return file;
}

ssize_t readAt(const Inode& inode, void* buffer, std::size_t count, off_t offset) {
  const std::string& bytes = content(inode);
  const auto at = static_cast<std::size_t>(offset);
  // At or past the end the read gives 0, the sign for end of file; the check also keeps the
  // subtraction below from wrapping. Of 10 bytes, a read of 5 at offset 8 moves 2.
  if (at >= bytes.size()) return 0;
  const std::size_t moved = std::min(count, bytes.size() - at);
  std::memcpy(buffer, bytes.data() + at, moved);
  return static_cast<ssize_t>(moved);
}

ssize_t writeAt(Inode& inode, const void* buffer, std::size_t count, off_t offset) {
  std::string& bytes = writable(inode);
  const auto at = static_cast<std::size_t>(offset);
  // A write past the end fills the gap with zeros: 2 bytes written at offset 6 of a 4-byte file
  // make it 8 long, with bytes 4 and 5 zero.
  if (bytes.size() < at + count) bytes.resize(at + count, '\0');
  std::memcpy(bytes.data() + at, buffer, count);
  return static_cast<ssize_t>(count);
}

// A null inode stands for the folder, as in OpenFile.
void describe(const Inode* inode, struct stat* info) {
  *info = {};
  info->st_dev = kDevice;
  if (inode == nullptr) {
    info->st_mode = S_IFDIR | 0755;
    info->st_nlink = 2;
    return;
  }
  info->st_mode = S_IFREG | inode->mode;
  info->st_size = static_cast<off_t>(content(*inode).size());
  info->st_nlink = inode->links;
  info->st_ino = inode->number;
  info->st_uid = inode->owner;
  info->st_gid = inode->group;
}

int memoryOpen(const char* path, int flags, mode_t mode) {
  OpenFile file;
  // The access mode is a value within a mask and not a set of separate bits, so it has to be
  // compared whole.
  const int access = flags & O_ACCMODE;
  file.readable = access == O_RDONLY || access == O_RDWR;
  file.writable = access == O_WRONLY || access == O_RDWR;
  if (std::strcmp(path, kFolderName) == 0) {
    // The folder opens for reading only, and its entry keeps a null inode, by which the other
    // calls recognise it.
    if (file.writable) return fail<int>(EISDIR);
  } else if (flags & O_DIRECTORY) {
    return fail<int>(named(path) ? ENOTDIR : ENOENT);
  } else {
    file.inode = named(path);
    // Must come before the creation below, after which the name would always exist.
    if (file.inode && (flags & O_CREAT) && (flags & O_EXCL)) return fail<int>(EEXIST);
    if (!file.inode) {
      if (!(flags & O_CREAT)) return fail<int>(ENOENT);
      file.inode = newInode(mode);
      name(path, file.inode);
    }
    // Going through writable() detaches the file from a shared text, so that clearing it leaves
    // the text whole.
    if ((flags & O_TRUNC) && file.writable) writable(*file.inode).clear();
  }
  const int fd = folder.nextDescriptor++;
  folder.open[fd] = file;
  return fd;
}

// Closing the last descriptor of a file without a name frees it, buffer included; only
// clearMemoryFiles collects spare buffers.
int memoryClose(int fd) { return folder.open.erase(fd) == 1 ? 0 : fail<int>(EBADF); }

ssize_t memoryRead(int fd, void* buffer, std::size_t count) {
  OpenFile* file = fileFor(fd, false);
  if (file == nullptr) return -1;
  const ssize_t moved = readAt(*file->inode, buffer, count, file->offset);
  file->offset += moved;
  return moved;
}

// Leaves the descriptor's offset alone, unlike memoryRead; memoryPwrite and memoryWrite differ in
// the same way.
ssize_t memoryPread(int fd, void* buffer, std::size_t count, off_t offset) {
  OpenFile* file = fileFor(fd, false);
  if (file == nullptr) return -1;
  if (offset < 0) return fail<ssize_t>(EINVAL);
  return readAt(*file->inode, buffer, count, offset);
}

ssize_t memoryPwrite(int fd, const void* buffer, std::size_t count, off_t offset) {
  OpenFile* file = fileFor(fd, true);
  if (file == nullptr) return -1;
  if (offset < 0) return fail<ssize_t>(EINVAL);
  return writeAt(*file->inode, buffer, count, offset);
}

// A memory file has no holes: its data runs from 0 to its size.
off_t memoryLseek(int fd, off_t offset, int whence) {
  OpenFile* file = descriptor(fd);
  if (file == nullptr) return fail<off_t>(EBADF);
  if (!file->inode) return fail<off_t>(EINVAL);
  const auto size = static_cast<off_t>(content(*file->inode).size());
  off_t position = -1;
  switch (whence) {
    case SEEK_SET:
      position = offset;
      break;
    case SEEK_CUR:
      position = file->offset + offset;
      break;
    case SEEK_END:
      position = size + offset;
      break;
    // In a file of 10 bytes, SEEK_DATA from 4 gives 4 and SEEK_HOLE from 4 gives 10; SEEK_DATA
    // from 10 fails with ENXIO, as no data follows.
    case SEEK_DATA:
      if (offset >= size) return fail<off_t>(ENXIO);
      position = offset;
      break;
    case SEEK_HOLE:
      if (offset > size) return fail<off_t>(ENXIO);
      position = size;
      break;
    default:
      return fail<off_t>(EINVAL);
  }
  // A position past the end is allowed and does not change the size; a later write there fills the
  // gap.
  if (position < 0) return fail<off_t>(EINVAL);
  file->offset = position;
  return position;
}

int memoryFstat(int fd, struct stat* info) {
  OpenFile* file = descriptor(fd);
  if (file == nullptr) return fail<int>(EBADF);
  describe(file->inode.get(), info);
  return 0;
}

int memoryStat(const char* path, struct stat* info) {
  if (std::strcmp(path, kFolderName) == 0) {
    describe(nullptr, info);
    return 0;
  }
  const std::shared_ptr<Inode> inode = named(path);
  if (!inode) return fail<int>(ENOENT);
  describe(inode.get(), info);
  return 0;
}

int memoryFsync(int fd) { return descriptor(fd) != nullptr ? 0 : fail<int>(EBADF); }

int memoryFchmod(int fd, mode_t mode) {
  OpenFile* file = descriptor(fd);
  if (file == nullptr) return fail<int>(EBADF);
  // For the folder the call succeeds without effect, as memoryFchown does.
  if (file->inode) file->inode->mode = mode & 07777;
  return 0;
}

int memoryFchown(int fd, uid_t owner, gid_t group) {
  OpenFile* file = descriptor(fd);
  if (file == nullptr) return fail<int>(EBADF);
  if (!file->inode) return 0;
  // An id of -1 means to leave that one as it is, so owner and group can be set separately.
  if (owner != static_cast<uid_t>(-1)) file->inode->owner = owner;
  if (group != static_cast<gid_t>(-1)) file->inode->group = group;
  return 0;
}

int memoryUnlink(const char* path) {
  if (std::strcmp(path, kFolderName) == 0) return fail<int>(EISDIR);
  if (!named(path)) return fail<int>(ENOENT);
  unname(path);
  return 0;
}

int memoryRename(const char* from, const char* to) {
  const std::shared_ptr<Inode> inode = named(from);
  if (!inode) return fail<int>(ENOENT);
  // Two names of one file: rename does nothing.
  if (named(to) == inode) return 0;
  // The new name is entered before the old one goes, so the link count passes through 2 and ends
  // where it began. A file that had the target name loses it, but stays readable through
  // descriptors already open on it.
  name(to, inode);
  unname(from);
  return 0;
}

int memoryLink(const char* from, const char* to) {
  const std::shared_ptr<Inode> inode = named(from);
  if (!inode) return fail<int>(ENOENT);
  // Unlike a rename, a link never replaces an existing name.
  if (named(to) || std::strcmp(to, kFolderName) == 0) return fail<int>(EEXIST);
  name(to, inode);
  return 0;
}

// Growing adds zeros, and the descriptor's offset stays where it was even if the file now ends
// before it.
int memoryFtruncate(int fd, off_t size) {
  OpenFile* file = fileFor(fd, true);
  if (file == nullptr) return -1;
  if (size < 0) return fail<int>(EINVAL);
  writable(*file->inode).resize(static_cast<std::size_t>(size), '\0');
  return 0;
}

// As on tmpfs: no shared blocks.
int memoryClone(int, int) { return fail<int>(EOPNOTSUPP); }

ssize_t memoryCopyRange(int in, off64_t* inOffset, int out, off64_t* outOffset, std::size_t count,
                        unsigned flags) {
  OpenFile* source = fileFor(in, false);
  OpenFile* destination = fileFor(out, true);
  if (source == nullptr || destination == nullptr) return -1;
  // Within one file the kernel copies too; a save never asks for that.
  if (flags != 0 || source->inode == destination->inode) return fail<ssize_t>(EINVAL);
  // Each side uses the caller's offset if one is given and the descriptor's otherwise. Being
  // references, they advance whichever was chosen and leave the other alone.
  off_t& from = inOffset != nullptr ? *inOffset : source->offset;
  off_t& to = outOffset != nullptr ? *outOffset : destination->offset;
  const auto at = static_cast<std::size_t>(from);
  const std::string& bytes = content(*source->inode);
  // The count is cut at the end of the source: 5 bytes asked for at offset 8 of 10 move 2, and the
  // next call moves 0, which tells a copying loop to stop.
  const std::size_t moved = at >= bytes.size() ? 0 : std::min(count, bytes.size() - at);
  writeAt(*destination->inode, bytes.data() + at, moved, to);
  from += static_cast<off_t>(moved);
  to += static_cast<off_t>(moved);
  return static_cast<ssize_t>(moved);
}

// Memory files are never links.
ssize_t memoryReadLink(const char* path, char*, std::size_t) {
  const bool exists = std::strcmp(path, kFolderName) == 0 || named(path) != nullptr;
  return fail<ssize_t>(exists ? EINVAL : ENOENT);
}

constexpr SystemCalls kMemoryCalls = {
    memoryOpen, memoryClose, memoryRead, memoryPread, memoryLseek, memoryFstat, memoryStat,
    memoryFsync, memoryFchmod, memoryUnlink, memoryRename, memoryLink, memoryPwrite,
    memoryFtruncate, memoryClone, memoryCopyRange, memoryFchown, memoryReadLink,
    // Without links, a name is what it names.
    memoryStat};

}  // namespace

void useMemoryFiles() {
  clearMemoryFiles();
  systemCalls = kMemoryCalls;
}

// Changes the call table only; the files in memory stay until clearMemoryFiles.
void useRealFiles() { systemCalls = realSystemCalls(); }

// Empties the folder but carries the byte buffers over to the next input. They must be collected
// before the folder is replaced, since that frees the files.
void clearMemoryFiles() {
  std::vector<std::string> spare = std::move(folder.spare);
  std::vector<Inode*> seen;
  // Only buffers with room are worth keeping; memory taken in one input
  // and kept past it also has libFuzzer look for a leak.
  auto keep = [&](const std::shared_ptr<Inode>& inode) {
    // A file can turn up under several names and descriptors; its buffer must be taken only once.
    if (!inode || std::find(seen.begin(), seen.end(), inode.get()) != seen.end()) return;
    seen.push_back(inode.get());
    if (inode->own.capacity() > 0) spare.push_back(std::move(inode->own));
  };
  for (const auto& [path, inode] : folder.names) keep(inode);
  for (const auto& [fd, file] : folder.open) keep(file.inode);
  // Also sets the counters back, so that every input sees the same descriptor and inode numbers.
  folder = Folder{};
  folder.spare = std::move(spare);
}

// Stores the address of bytes and copies nothing, so a temporary must not be passed. A file
// already under this name is replaced.
void putMemoryFile(const std::string& path, const std::string& bytes) {
  const std::shared_ptr<Inode> inode = newInode(0644);
  inode->shared = &bytes;
  name(path, inode);
}

// Null if there is no such name. Until the first write the pointer leads to the text passed to
// putMemoryFile, afterwards to the file's own bytes, so ask again after a write.
const std::string* memoryFileBytes(const std::string& path) {
  const std::shared_ptr<Inode> inode = named(path.c_str());
  return inode ? &content(*inode) : nullptr;
}

// In the sorted order of the map; a file that is open but has no name left is not listed.
std::vector<std::string> memoryFileNames() {
  std::vector<std::string> names;
  for (const auto& [path, inode] : folder.names) names.push_back(path);
  return names;
}
