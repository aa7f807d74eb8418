// A piece of a test run in a forked child process: for crashes, another
// user, memory and mount namespaces.
#pragma once

#include <functional>
#include <string>

// Runs body in a forked child and returns how it ended: its report (what
// body returned) after a normal end, or the exit code when it ended
// otherwise (kKilledAtCall when the fault injection stopped it).
struct ChildOutcome {
  int exitCode = 0;
  std::string report;
};
ChildOutcome runInChild(const std::function<std::string()>& body);
