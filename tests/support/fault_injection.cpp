// The counting and failing table of system calls behind FaultInjection.
#include "support/fault_injection.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "console/os/files.h"

namespace {

// The table's entries are plain functions that cannot carry an object, so the plan and the counts
// live in one global. Only one injection can therefore be in force at a time: constructing another
// starts the counts afresh for both.
struct InjectionState {
  FaultPlan plan;
  int calls = 0;
  int matching = 0;  // calls of plan.calls, or all calls when there are none
  int failures = 0;
  std::vector<std::string> trace;
  std::vector<std::string> traceWithPaths;
};
InjectionState injection;

// Records the call, then decides whether it fails. A true result means errno is set and the caller
// must return -1 without making the real call. Calls and traces grow before the plan's name
// filter, so they also cover calls that can never fail.
bool failNow(const char* name, const std::string& paths = "") {
  ++injection.calls;
  injection.trace.emplace_back(name);
  injection.traceWithPaths.push_back(paths.empty() ? std::string(name) : name + (" " + paths));
  const FaultPlan& plan = injection.plan;
  if (!plan.calls.empty() &&
      std::find(plan.calls.begin(), plan.calls.end(), name) == plan.calls.end())
    return false;
  const int n = ++injection.matching;
  // With failAt 2, the first matching call passes and the second fails; the third passes again
  // unless fromThereOn is set, when it and the later ones fail too. With failAt 0 the first test
  // is false, so nothing fails.
  const bool fail = plan.failAt > 0 && (n == plan.failAt || (plan.fromThereOn && n > plan.failAt));
  // _exit runs no destructors and flushes no streams, so whatever the program had not yet handed
  // to the system is lost, as in a crash.
  if (fail && plan.exitInstead) _exit(kKilledAtCall);
  if (fail) {
    ++injection.failures;
    // Set after the traces have grown, because allocating memory may change errno.
    errno = plan.error;
  }
  return fail;
}

std::string both(const char* a, const char* b) { return std::string(a) + " " + b; }

// Wrappers must go through the real table: systemCalls holds kCounting while an injection lives,
// and calling through it would recurse.
const SystemCalls& real() { return realSystemCalls(); }

// Each entry asks failNow first and reaches the real call only when told not to fail, so a failed
// rename or unlink leaves the files as they were. The names given here are those a plan must use;
// ficlone goes by "ioctl".
const SystemCalls kCounting = {
    .open = [](const char* p, int f,
               mode_t m) { return failNow("open", p) ? -1 : real().open(p, f, m); },
    .close =
        [](int fd) {
          // A failed close still releases the descriptor, as on Linux.
          if (failNow("close")) {
            real().close(fd);
            return -1;
          }
          return real().close(fd);
        },
    .read = [](int fd, void* b, std::size_t n) -> ssize_t {
      return failNow("read") ? -1 : real().read(fd, b, n);
    },
    .pread = [](int fd, void* b, std::size_t n, off_t o) -> ssize_t {
      return failNow("pread") ? -1 : real().pread(fd, b, n, o);
    },
    .lseek = [](int fd, off_t o, int w) -> off_t {
      return failNow("lseek") ? -1 : real().lseek(fd, o, w);
    },
    .fstat = [](int fd, struct stat* s) { return failNow("fstat") ? -1 : real().fstat(fd, s); },
    .stat = [](const char* p,
               struct stat* s) { return failNow("stat", p) ? -1 : real().stat(p, s); },
    .fsync = [](int fd) { return failNow("fsync") ? -1 : real().fsync(fd); },
    .fchmod = [](int fd, mode_t m) { return failNow("fchmod") ? -1 : real().fchmod(fd, m); },
    .unlink = [](const char* p) { return failNow("unlink", p) ? -1 : real().unlink(p); },
    .rename =
        [](const char* a, const char* b) {
          return failNow("rename", both(a, b)) ? -1 : real().rename(a, b);
        },
    .link = [](const char* a,
               const char* b) { return failNow("link", both(a, b)) ? -1 : real().link(a, b); },
    .pwrite = [](int fd, const void* b, std::size_t n, off_t o) -> ssize_t {
      return failNow("pwrite") ? -1 : real().pwrite(fd, b, n, o);
    },
    .ftruncate = [](int fd,
                    off_t s) { return failNow("ftruncate") ? -1 : real().ftruncate(fd, s); },
    .ficlone = [](int d, int s) { return failNow("ioctl") ? -1 : real().ficlone(d, s); },
    .copyFileRange = [](int i, off64_t* io, int o, off64_t* oo, std::size_t n,
                        unsigned f) -> ssize_t {
      return failNow("copy_file_range") ? -1 : real().copyFileRange(i, io, o, oo, n, f);
    },
    .fchown = [](int fd, uid_t u,
                 gid_t g) { return failNow("fchown") ? -1 : real().fchown(fd, u, g); },
    .readlink = [](const char* p, char* b, std::size_t n) -> ssize_t {
      return failNow("readlink", p) ? -1 : real().readlink(p, b, n);
    },
    .lstat = [](const char* p,
                struct stat* s) { return failNow("lstat", p) ? -1 : real().lstat(p, s); },
};

}  // namespace

FaultInjection::FaultInjection(FaultPlan plan) {
  // The state is replaced before the table is switched, so the first counted call already meets
  // the new plan with all counts at 0.
  injection = InjectionState{std::move(plan), 0, 0, 0, {}, {}};
  systemCalls = kCounting;
}

// Puts back the real table, not the one that was installed before.
FaultInjection::~FaultInjection() { systemCalls = realSystemCalls(); }

int FaultInjection::calls() const { return injection.calls; }
int FaultInjection::failures() const { return injection.failures; }
const std::vector<std::string>& FaultInjection::trace() const { return injection.trace; }
const std::vector<std::string>& FaultInjection::traceWithPaths() const {
  return injection.traceWithPaths;
}
