// Fault injection into the file services' system calls: while a
// FaultInjection lives, every call through the seam is counted and traced,
// and the chosen call fails with an errno (once, or from there on) or ends
// the process there, as a crash before that call would.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct FaultPlan {
  FaultPlan(int failAt_ = 0, bool fromThereOn_ = false, int error_ = 0,
            std::vector<std::string> calls_ = {}, bool exitInstead_ = false)
      : failAt(failAt_),
        fromThereOn(fromThereOn_),
        error(error_),
        calls(std::move(calls_)),
        exitInstead(exitInstead_) {}

  int failAt;  // 1-based among the counted calls; 0 for none
  bool fromThereOn;
  int error;
  // When given, only calls of these names ("rename", "ioctl", ...) are
  // counted towards failAt and fail.
  std::vector<std::string> calls;
  // _exit(kKilledAtCall) instead of the call: in a forked child only.
  bool exitInstead;
};

constexpr int kKilledAtCall = 86;

class FaultInjection {
 public:
  explicit FaultInjection(FaultPlan plan);
  ~FaultInjection();
  FaultInjection(const FaultInjection&) = delete;
  FaultInjection& operator=(const FaultInjection&) = delete;
  int calls() const;
  int failures() const;
  // The names of the calls made, in order ("open", "rename", "fsync").
  const std::vector<std::string>& trace() const;
  // The same with the paths each call was given ("open kvdata.q8",
  // "rename tmp.$$$ kvdata.q8", "fsync").
  const std::vector<std::string>& traceWithPaths() const;
};
