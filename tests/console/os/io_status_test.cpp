// The old run-time's codes for errno values.
#include "console/os/io_status.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

// Pins the run-time code that ioCodeFromErrno gives for each listed errno value, with the expected
// codes written as plain numbers.
struct ErrnoCase {
  int error;
  int code;
};

class ErrnoCodes : public testing::TestWithParam<ErrnoCase> {};

TEST_P(ErrnoCodes, MapToTheOldRuntimeCodes) {
  EXPECT_EQ(ioCodeFromErrno(GetParam().error), GetParam().code);
}

// Several errors share one code: EACCES, EPERM and EROFS all give 5, ENOSPC and EDQUOT both give
// 101.
INSTANTIATE_TEST_SUITE_P(Cases, ErrnoCodes,
                         testing::Values(ErrnoCase{ENOENT, 2}, ErrnoCase{ENOTDIR, 3},
                                         ErrnoCase{EACCES, 5}, ErrnoCase{EPERM, 5},
                                         ErrnoCase{EROFS, 5}, ErrnoCase{EXDEV, 17},
                                         ErrnoCase{ENOSPC, 101}, ErrnoCase{EDQUOT, 101},
                                         ErrnoCase{EBADF, 103}, ErrnoCase{EIO, 162}));

}  // namespace
