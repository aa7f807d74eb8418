// The old content of a file copied into a new one, in the kernel where it
// can be, with memory that does not grow with the file.
#pragma once

#include <cstdint>

#include "console/os/io_status.h"

// Makes the empty file destination a copy of the first size bytes of
// source: a reflink clone where the file system offers one; otherwise only
// the data ranges that SEEK_DATA and SEEK_HOLE find, with copy_file_range,
// and then the size, so that holes stay holes (a plain copy_file_range of a
// hole allocates it on ext4); a read/write loop through one fixed buffer
// where the kernel will not copy between the two files.
IoStatus copyContent(int source, int destination, std::uint64_t size);
