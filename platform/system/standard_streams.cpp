// Filling closed standard descriptors. Nothing here may write a message: the message would go to
// the very descriptor that is missing.
#include "platform/system/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

void KeepStandardStreamsOpen() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY | O_NOCTTY);
    // Without /dev/null (a bare container), a descriptor that refuses reads and writes holds the
    // place as well.
    if (opened < 0) opened = ::open("/", O_PATH | O_DIRECTORY);
    // Too few descriptors allowed: then no file can take this one either.
    if (opened < 0) continue;
    // The lowest free descriptor is this one; another only if a thread opened this one meanwhile,
    // which a call at the start of main rules out.
    if (opened != fd) ::close(opened);
  }
}

}  // namespace platform
