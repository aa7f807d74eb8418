// SIGHUP, SIGTERM and SIGINT caught as values: noted, the wake pipe
// readable, the first one kept, the default action back once released.
#include "console/terminal/end_signals.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace {

bool wakeReadable() {
  pollfd wake{endSignalWakeFd(), POLLIN, 0};
  return poll(&wake, 1, 0) == 1;
}

TEST(EndSignals, AreNotedAndWakeTheWait) {
  catchEndSignals();
  EXPECT_EQ(caughtEndSignal(), 0);
  EXPECT_FALSE(wakeReadable());
  std::raise(SIGTERM);
  EXPECT_EQ(caughtEndSignal(), SIGTERM) << "the process goes on";
  EXPECT_TRUE(wakeReadable());
  std::raise(SIGHUP);
  std::raise(SIGINT);
  EXPECT_EQ(caughtEndSignal(), SIGTERM) << "the first one counts";
  drainEndSignalWake();
  EXPECT_FALSE(wakeReadable());
  EXPECT_EQ(caughtEndSignal(), SIGTERM) << "draining keeps the signal";
  releaseEndSignals();
  EXPECT_EQ(caughtEndSignal(), SIGTERM);
  EXPECT_EQ(endSignalWakeFd(), -1);
}

// In a child, so that the test program itself goes on.
TEST(EndSignals, EndBySignalEndsTheProcessByThatSignal) {
  for (const int signalNumber : {SIGHUP, SIGTERM, SIGINT}) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      catchEndSignals();
      std::raise(signalNumber);
      releaseEndSignals();
      endBySignal(caughtEndSignal());
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << signalNumber;
    EXPECT_EQ(WTERMSIG(status), signalNumber);
  }
}

}  // namespace
