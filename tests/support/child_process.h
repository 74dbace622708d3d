#pragma once
// Waits on child processes the tests start (the development server, the game binary, a virtual
// display) without polling on a timer: the wait blocks on the process's own descriptor or on a pipe
// it writes to, under the shared, generously scaled wall-clock bound (those processes are not driven
// by the game's manual clock).

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "support/wait.h"

namespace QvTest {

// Waits for the child to end: its wait status, or -1 when it had not ended within the bound (it is then
// killed and reaped, so no process outlives the test).
inline int WaitChild(pid_t pid, int seconds = kSocketWaitSeconds) {
  const SocketWait wait(seconds);
  int status = 0;
  const int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (fd >= 0) {
    pollfd p{fd, POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(wait.Left().count()));
    close(fd);
    if (ready > 0 && waitpid(pid, &status, 0) == pid) return status;
  } else {
    // A kernel without process descriptors (before Linux 5.3): checked every 10 ms against the bound.
    while (!wait.Expired()) {
      if (waitpid(pid, &status, WNOHANG) == pid) return status;
      pollfd none{-1, 0, 0};
      poll(&none, 0, 10);
    }
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return -1;
}

// Reads one line (without its end) that another process writes to `fd`, waiting at most the bound;
// false at the end of the stream or when the bound passed first.
inline bool ReadLine(int fd, std::string& line, int seconds = kSocketWaitSeconds) {
  const SocketWait wait(seconds);
  line.clear();
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(wait.Left().count())) <= 0) return false;
    char c = 0;
    const ssize_t n = read(fd, &c, 1);
    if (n <= 0) return false;
    if (c == '\n') return true;
    line.push_back(c);
  }
}

}  // namespace QvTest
