// Filling closed standard descriptors, in a child process for each set of closed ones: each closed
// one becomes /dev/null (read-only for 0, write-only for 1 and 2), an open one is left as it was,
// and the next file opened lands above 2.
#include "platform/system/standard_streams.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <string>

namespace {

// What the child finds wrong, as bits of its exit status.
enum Fault { kStillClosed = 1, kNotDevNull = 2, kWrongMode = 4, kOpenOneChanged = 8, kFileBelowThree = 16 };

bool IsDevNull(int fd) {
  char path[PATH_MAX] = {};
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t n = readlink(link.c_str(), path, sizeof path - 1);
  return n > 0 && std::string(path, static_cast<std::size_t>(n)) == "/dev/null";
}

int RunChild(unsigned closedMask) {
  // The open ones are a pipe's ends, so that a change of them shows.
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return 127;
  struct stat before[3];
  for (int fd = 0; fd <= 2; ++fd) {
    dup2(pipeEnds[fd == 0 ? 0 : 1], fd);
    fstat(fd, &before[fd]);
  }
  close(pipeEnds[0]);
  close(pipeEnds[1]);
  for (int fd = 0; fd <= 2; ++fd) {
    if ((closedMask & (1u << fd)) != 0) close(fd);
  }
  platform::KeepStandardStreamsOpen();
  int faults = 0;
  for (int fd = 0; fd <= 2; ++fd) {
    const int flags = fcntl(fd, F_GETFL);
    if (flags == -1) {
      faults |= kStillClosed;
    } else if ((closedMask & (1u << fd)) != 0) {
      if (!IsDevNull(fd)) faults |= kNotDevNull;
      if ((flags & O_ACCMODE) != (fd == 0 ? O_RDONLY : O_WRONLY)) faults |= kWrongMode;
    } else {
      struct stat now {};
      fstat(fd, &now);
      if (now.st_ino != before[fd].st_ino || now.st_dev != before[fd].st_dev) faults |= kOpenOneChanged;
    }
  }
  const int file = open("/dev/zero", O_RDONLY);
  if (file >= 0 && file <= 2) faults |= kFileBelowThree;
  return faults;
}

TEST(StandardStreams, ClosedOnesBecomeDevNullAndOpenOnesStay) {
  for (unsigned closedMask = 0; closedMask < 8; ++closedMask) {
    SCOPED_TRACE("closed mask " + std::to_string(closedMask));
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) _exit(RunChild(closedMask));
    int raw = 0;
    ASSERT_EQ(waitpid(pid, &raw, 0), pid);
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0);
  }
}

}  // namespace
