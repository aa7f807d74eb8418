// The one save engine: a file (a data file, or a whole disk image) replaced
// by a copy of itself with some byte ranges patched, so that its name always
// holds the old or the new content and the old content keeps a name.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "console/os/io_status.h"

// Bytes at an offset of the file; the bytes belong to the caller.
struct ByteRange {
  std::uint64_t offset = 0;
  std::span<const std::uint8_t> bytes;
};

struct SaveRequest {
  std::string target;
  // Written into the copy; each must lie inside the file (a save never
  // makes a file longer).
  std::vector<ByteRange> patches;
  // What the file must still hold before anything is written (an image's
  // file sectors and size as loaded); otherwise the outcome is Changed.
  std::vector<ByteRange> expected;
  std::optional<std::uint64_t> expectedSize;
  // The name the old content gets, or empty to leave every backup alone
  // (later saves of a session keep the backup of its first one).
  std::string backup;
};

// The step of a save that failed.
enum class SaveStep {
  Done,          // nothing failed: the target holds the patched copy
  Open,          // opening and examining the target
  ReadExpected,  // reading the expected ranges
  Changed,       // the file no longer holds the expected bytes or size
  OutsideFile,   // a patch or an expected range reaches past the end (code 100)
  CreateTemp,    // making the temporary file
  Copy,          // copying the old content into it
  Patch,         // writing the patches
  Flush,         // owner, permission bits, fsync and close of the copy
  Backup,        // giving the old content the backup name
  Replace,       // renaming the copy over the target
};

struct SaveResult {
  SaveStep step = SaveStep::Done;
  IoStatus status;  // the old run-time's code of the failing call; 0 for Changed
  bool ok() const { return step == SaveStep::Done; }
};

// A target that is a symbolic link is followed to the file it names, and
// that file is the one saved: the link stays and names the new content.
// Builds the new content in tmp.$$$ beside that file: created exclusively
// (a stale one or a link of that name removed first, never followed), the
// old content copied in the kernel (storage/content_copy.h), the patches written, the
// old owner and group where the process may set them, the old permission
// bits, fsync. Then, when a backup is asked for, the old content gets that
// name first: a hard link (a flushed copy where links are refused) named
// bak.$$$ beside the backup, renamed over the backup, its directory
// flushed. Only then is tmp.$$$ renamed over the target and its directory
// flushed.
//
// Nothing is written when the target cannot be read, is no regular file, is
// itself named tmp.$$$ or bak.$$$ (or the backup is, or is the target's own
// name or that of the file it links to), has changed or is too short. On any failure the temporary
// names this save made are removed and the target is as it was; so is the backup, unless the
// failure came after the backup had taken the old content, which the target then still holds as
// well.
SaveResult savePatched(const SaveRequest& request);

// Makes bytes the whole content of path the way a save replaces a file:
// tmp.$$$ beside it, created exclusively with mode 0600, written, flushed and
// renamed over path, and the directory flushed; so path names its old
// content or the complete new one at every moment. On failure no temporary
// name is left and path is as it was. A path named tmp.$$$ or bak.$$$ is
// refused (access denied).
IoStatus writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

// The temporary names: the new content beside the target, and the new
// backup beside the backup until it replaces the older one.
constexpr char kTempFileName[] = "tmp.$$$";
constexpr char kTempBackupName[] = "bak.$$$";
