// The old run-time's error codes for errno values.
#include "console/os/io_status.h"

#include <cerrno>

#include "console/os/runtime.h"

// Folds errno values into the few run-time codes, so different causes can share one: a used-up
// quota and a too large file both give 101. Values without a case, EIO and even 0 included, give
// 162, so ask only after a failure.
int ioCodeFromErrno(int error) {
  switch (error) {
    case ENOENT:
      return kIoNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
      return kIoPathNotFound;
    case EMFILE:
    case ENFILE:
      return kIoTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
    case EISDIR:
    case ELOOP:
    case EEXIST:
    case EBUSY:
      return kIoAccessDenied;
    case EXDEV:
      return kIoNotSameDevice;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kIoShortWrite;
    case EBADF:
      return kIoFileNotOpen;
    default:
      return kIoHardwareFailure;
  }
}

IoStatus ioStatusFromErrno(int error) { return IoStatus{ioCodeFromErrno(error)}; }
