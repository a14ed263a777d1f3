// Both checks try what they ask about and give it back at once: a mapping that is never touched,
// descriptors onto /dev/null.
#include "platform/system/headroom.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace platform {

bool AddressSpaceLeft(std::size_t bytes) {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return true;
  // Inaccessible and unreserved, so it costs nothing but counts against the limit as any map does.
  void* probe = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (probe == MAP_FAILED) return false;
  munmap(probe, bytes);
  return true;
}

bool DescriptorsLeft(int count) {
  std::vector<int> opened;
  for (int i = 0; i < count; ++i) {
    const int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (fd < 0) break;
    opened.push_back(fd);
  }
  const bool enough = static_cast<int>(opened.size()) == count;
  for (int fd : opened) close(fd);
  return enough;
}

std::string OpenFileLimitReason() {
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  return "too many open files (the limit is " + std::to_string(limit.rlim_cur) + ")";
}

}  // namespace platform
