#include "console/os/memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

bool prepareToFill(void* data, std::size_t size) {
  static const auto kPage = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (start + kPage - 1) & ~(kPage - 1);
  const std::uintptr_t end = (start + size) & ~(kPage - 1);
  // A refusal changes nothing: the pages then come as they are written.
  return end <= first ||
         ::madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE) == 0;
}
