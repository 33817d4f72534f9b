#pragma once
// Runs part of a test in a forked child, so that what it does to its
// process (resource limits, ignored signals, a private mount namespace, a
// SIGKILL) cannot touch the test process. The child's stderr is collected,
// and the body's result string comes back as the child's report.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iostream>
#include <string>

namespace faults {

// A body that cannot set up its conditions here exits with this code; its
// report says why.
inline constexpr int kChildSkipped = 77;

struct ChildOutcome {
  bool exited = false;  // false: killed by a signal
  int code = -1;        // exit code, or the signal number when killed
  std::string stderrText;
  std::string report;
};

inline std::string readToEnd(int fd) {
  std::string out;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) out.append(buffer, static_cast<std::size_t>(n));
    else if (n == 0 || errno != EINTR) break;
  }
  return out;
}

inline void writeAllTo(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      return;
    }
    done += static_cast<std::size_t>(n);
  }
}

// Leaves the child at once with kChildSkipped and `why` as its report.
[[noreturn]] inline void skipChild(int reportFd, const std::string& why) {
  writeAllTo(reportFd, why);
  std::_Exit(kChildSkipped);
}

// The unprivileged user the fault tests become, since permissions do not
// stop root (CI runs the tests as root), and a second one for another user
// of the same machine.
inline constexpr uid_t kNobody = 65534;
inline constexpr uid_t kAnotherUser = 65533;

// Gives up root for good to become `uid` (its group the same number);
// without root there is nothing to give up, and the child stays who it is.
inline void becomeUser(uid_t uid, int reportFd) {
  if (::geteuid() != 0) return;
  if (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0)
    skipChild(reportFd, "cannot become user " + std::to_string(uid) + ": " + std::strerror(errno));
  // A changed user makes the process undumpable, its /proc files root's;
  // a program a user starts is dumpable.
  ::prctl(PR_SET_DUMPABLE, 1);
}

// `body` gets the report descriptor (for skipChild) and returns its report;
// an empty report means every check in the child passed.
inline ChildOutcome runInChild(const std::function<std::string(int reportFd)>& body) {
  int errPipe[2], reportPipe[2];
  if (::pipe2(errPipe, O_CLOEXEC) != 0 || ::pipe2(reportPipe, O_CLOEXEC) != 0) return {};
  std::cout.flush();
  std::cerr.flush();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(errPipe[0]);
    ::close(reportPipe[0]);
    ::dup2(errPipe[1], STDERR_FILENO);
    const std::string report = body(reportPipe[1]);
    std::cerr.flush();
    writeAllTo(reportPipe[1], report);
    std::_Exit(0);  // no exit handlers: they belong to the test process
  }
  ::close(errPipe[1]);
  ::close(reportPipe[1]);
  ChildOutcome out;
  // Both pipes are small; the child finishes its stderr before its report.
  out.stderrText = readToEnd(errPipe[0]);
  out.report = readToEnd(reportPipe[0]);
  ::close(errPipe[0]);
  ::close(reportPipe[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  out.exited = WIFEXITED(status);
  out.code = out.exited ? WEXITSTATUS(status) : WTERMSIG(status);
  return out;
}

}  // namespace faults

// How a test whose checks ran in a child ends: skipped when the child could
// not set up its conditions; otherwise the child must have ended cleanly,
// with an empty report.
#define EXPECT_CHILD_PASSED(out)                                                      \
  do {                                                                                \
    if ((out).exited && (out).code == ::faults::kChildSkipped) GTEST_SKIP() << (out).report; \
    ASSERT_TRUE((out).exited && (out).code == 0)                                      \
        << "child ended with " << (out).code << "\n" << (out).stderrText;              \
    EXPECT_EQ((out).report, "");                                                      \
  } while (false)
