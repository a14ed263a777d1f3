// The limit checks against real limits, set in a child process so the test runner keeps its own.
#include "platform/system/headroom.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

#if defined(__SANITIZE_ADDRESS__)
#define TARNWICK_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARNWICK_ADDRESS_SANITIZER 1
#endif
#endif

namespace platform {
namespace {

// Runs `check` in a child; true when it returned true there.
bool InChild(const std::function<bool()>& check) {
  const pid_t pid = fork();
  if (pid == 0) _exit(check() ? 0 : 1);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::size_t MappedBytes() {
  std::size_t pages = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%zu", &pages) != 1) pages = 0;
    std::fclose(f);
  }
  return pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

TEST(Headroom, AddressSpaceLeftIsWhatTheLimitLeaves) {
#ifdef TARNWICK_ADDRESS_SANITIZER
  GTEST_SKIP() << "the address sanitizer's shadow memory leaves no room under any address-space limit";
#endif
  constexpr std::size_t kMegabyte = std::size_t{1} << 20;
  EXPECT_TRUE(AddressSpaceLeft(64 * kMegabyte));  // no limit here
  EXPECT_TRUE(InChild([&] {
    const std::size_t limit = MappedBytes() + 32 * kMegabyte;
    const rlimit as{limit, limit};
    return setrlimit(RLIMIT_AS, &as) == 0 && AddressSpaceLeft(8 * kMegabyte) &&
           !AddressSpaceLeft(64 * kMegabyte) && AddressSpaceLeft(8 * kMegabyte);
  }));
}

TEST(Headroom, DescriptorsLeftCountsUpToTheOpenFileLimit) {
  EXPECT_TRUE(InChild([] {
    // Descriptors 0 to 2 open and no other, under a limit of 5: two more fit, three do not.
    for (int fd = 0; fd < 3; ++fd) {
      if (fcntl(fd, F_GETFD) == -1 && open("/dev/null", O_RDWR) != fd) return false;
    }
    close_range(3, ~0U, 0);
    const rlimit five{5, 5};
    return setrlimit(RLIMIT_NOFILE, &five) == 0 && DescriptorsLeft(2) && !DescriptorsLeft(3) &&
           DescriptorsLeft(1);
  }));
}

}  // namespace
}  // namespace platform
