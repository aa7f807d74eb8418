// Test bodies in a forked child; the report comes back through a pipe.
#include "support/child_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

ChildOutcome runInChild(const std::function<std::string()>& body) {
  int channel[2];
  if (::pipe(channel) != 0) throw std::runtime_error("pipe failed");
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    ::close(channel[0]);
    std::string report;
    try {
      report = body();
    } catch (const std::exception& error) {
      // An exception becomes the report and the child still exits with 0, so only the prefix tells
      // it from a normal end.
      report = std::string("exception: ") + error.what();
    }
    // A write may take only part of the report, so each round goes on from done.
    for (std::size_t done = 0; done < report.size();) {
      const ssize_t put = ::write(channel[1], report.data() + done, report.size() - done);
      if (put <= 0) ::_exit(2);
      done += static_cast<std::size_t>(put);
    }
    ::_exit(0);
  }
  ::close(channel[1]);
  ChildOutcome outcome;
  char buffer[4096];
  // Reading ends at 0 bytes, which comes only when no write end is open; hence the parent's close
  // above. Draining before waitpid matters: a child with a report larger than the pipe holds would
  // otherwise block forever.
  while (true) {
    const ssize_t got = ::read(channel[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    outcome.report.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(channel[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return outcome;
}
