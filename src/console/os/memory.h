// Memory about to be written whole, such as a buffer a file is read into.
#pragma once

#include <cstddef>

// Asks the kernel at once for the pages that lie whole inside
// [data, data + size): one call for all of them costs about a quarter of
// taking them one page fault at a time as they are first written. A
// kernel without the call (before Linux 5.14) hands them out as before.
// True when the kernel gave them, or the range holds no whole page.
bool prepareToFill(void* data, std::size_t size);
