// Helpers of the data tests.
#include "data_test_support.h"

#include <cerrno>
#include <cstring>

#include "console/os/files.h"
#include "console/os/runtime.h"
#include "data/loader.h"

LoadOutcome tryLoad(const std::string& fileName, int side) {
  try {
    loadDataFile(fileName, side);
    return {};
  } catch (const ProgramHalt& halt) {
    return {halt.exitCode, halt.report};
  }
}

namespace {

struct InjectionState {
  FaultPlan plan;
  int calls = 0;
  int failures = 0;
  std::vector<std::string> trace;
};
InjectionState injection;

bool failNow(const char* name) {
  ++injection.calls;
  injection.trace.emplace_back(name);
  const int at = injection.plan.failAt;
  const bool fail =
      at > 0 && (injection.calls == at || (injection.plan.fromThereOn && injection.calls > at));
  if (fail) {
    ++injection.failures;
    errno = injection.plan.error;
  }
  return fail;
}

const SystemCalls& real() { return realSystemCalls(); }

const SystemCalls kCounting = {
    [](const char* p, int f, mode_t m) { return failNow("open") ? -1 : real().open(p, f, m); },
    [](int fd) {
      // A failed close still releases the descriptor, as on Linux.
      if (failNow("close")) {
        real().close(fd);
        return -1;
      }
      return real().close(fd);
    },
    [](int fd, void* b, std::size_t n) -> ssize_t {
      return failNow("read") ? -1 : real().read(fd, b, n);
    },
    [](int fd, const void* b, std::size_t n) -> ssize_t {
      return failNow("write") ? -1 : real().write(fd, b, n);
    },
    [](int fd, off_t o, int w) -> off_t { return failNow("lseek") ? -1 : real().lseek(fd, o, w); },
    [](int fd, struct stat* s) { return failNow("fstat") ? -1 : real().fstat(fd, s); },
    [](const char* p, struct stat* s) { return failNow("stat") ? -1 : real().stat(p, s); },
    [](int fd) { return failNow("fsync") ? -1 : real().fsync(fd); },
    [](int fd, mode_t m) { return failNow("fchmod") ? -1 : real().fchmod(fd, m); },
    [](const char* p) { return failNow("unlink") ? -1 : real().unlink(p); },
    [](const char* a, const char* b) { return failNow("rename") ? -1 : real().rename(a, b); },
    [](const char* a, const char* b) { return failNow("link") ? -1 : real().link(a, b); },
};

}  // namespace

FaultInjection::FaultInjection(FaultPlan plan) {
  injection = InjectionState{plan, 0, 0, {}};
  systemCalls = kCounting;
}

FaultInjection::~FaultInjection() { systemCalls = realSystemCalls(); }

int FaultInjection::calls() const { return injection.calls; }
int FaultInjection::failures() const { return injection.failures; }
const std::vector<std::string>& FaultInjection::trace() const { return injection.trace; }
