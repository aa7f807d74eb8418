// The outcome of a file step as a value: 0 when it worked, otherwise the old
// run-time's error code (2 not found, 5 access denied, 17 not same device,
// 101 disk full, ...; see console/os/runtime.h).
#pragma once

struct [[nodiscard]] IoStatus {
  int code = 0;
  bool ok() const { return code == 0; }
  bool operator==(const IoStatus&) const = default;
};

constexpr IoStatus kIoOk{};

// The old run-time's code for an errno value (ENOENT 2, ENOTDIR 3, EACCES 5,
// EXDEV 17, ENOSPC 101, EBADF 103, ...).
int ioCodeFromErrno(int error);
IoStatus ioStatusFromErrno(int error);
