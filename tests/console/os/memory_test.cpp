// Memory about to be filled: the pages whole inside the range are ready to
// be written without a page fault, and those it only shares are left alone.
#include "console/os/memory.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>

namespace {

long minorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// The page faults taken in writing one byte of each page in [first, end).
long faultsWriting(volatile char* base, std::size_t page, std::size_t first, std::size_t end) {
  const long before = minorFaults();
  for (std::size_t k = first; k < end; ++k) base[k * page] = 1;
  return minorFaults() - before;
}

TEST(PrepareToFill, ReadiesThePagesWholeInsideTheRange) {
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  constexpr std::size_t kPages = 16;
  void* const mapped =
      mmap(nullptr, kPages * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(mapped, MAP_FAILED);
  volatile char* const base = static_cast<char*>(mapped);
  // Read first, so that every later write of a page not readied is a fault
  // of its own, and a sanitizer's own pages for the range are in place.
  for (std::size_t k = 0; k < kPages; ++k) static_cast<void>(base[k * page]);

  // From inside the first page to inside the last: pages 1 to 14 whole.
  if (!prepareToFill(static_cast<char*>(mapped) + 100, (kPages - 1) * page)) {
    munmap(mapped, kPages * page);
    GTEST_SKIP() << "this kernel does not ready pages at once";
  }
  EXPECT_EQ(faultsWriting(base, page, 1, kPages - 1), 0);
  EXPECT_EQ(faultsWriting(base, page, 0, 1), 1);
  EXPECT_EQ(faultsWriting(base, page, kPages - 1, kPages), 1);
  munmap(mapped, kPages * page);
}

}  // namespace
