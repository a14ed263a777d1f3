// Files by path over POSIX descriptors. Only descriptors opened here are accepted, so a stray
// number (or standard input) is refused with HFILE_ERROR like any bad handle.
#include "platform/api/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <set>

namespace {

// The access bits of _lopen's mode.
constexpr std::int16_t kAccessMask = 3;

std::set<int>& OpenFiles() {
  static std::set<int> files;
  return files;
}

bool Ours(HFILE file) { return file >= 0 && OpenFiles().count(file) != 0; }

}  // namespace

HFILE _lopen(LPCSTR path, std::int16_t mode) {
  if (!path) return HFILE_ERROR;
  int flags = 0;
  switch (mode & kAccessMask) {
    case OF_READ:
      flags = O_RDONLY;
      break;
    case OF_WRITE:
      flags = O_WRONLY;
      break;
    case OF_READWRITE:
      flags = O_RDWR;
      break;
    default:
      return HFILE_ERROR;
  }
  // Without O_NONBLOCK a FIFO would hold the open until a writer came; once we know the path is
  // a regular file, the flag is taken off again.
  const int fd = ::open(path, flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return HFILE_ERROR;
  struct stat st {};
  int error = 0;
  if (fd > SHRT_MAX) {
    error = EMFILE;
  } else if (::fstat(fd, &st) != 0) {
    error = errno;
  } else if (!S_ISREG(st.st_mode)) {
    error = S_ISDIR(st.st_mode) ? EISDIR : ENODEV;
  } else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    error = errno;
  }
  if (error != 0) {
    ::close(fd);
    errno = error;
    return HFILE_ERROR;
  }
  OpenFiles().insert(fd);
  return static_cast<HFILE>(fd);
}

UINT _lread(HFILE file, void* buffer, UINT count) {
  constexpr UINT kError = static_cast<UINT>(-1);
  if (!Ours(file) || (!buffer && count != 0)) return kError;
  UINT done = 0;
  auto* out = static_cast<char*>(buffer);
  while (done < count) {
    const ssize_t n = ::read(file, out + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return kError;
    if (n == 0) break;
    done = static_cast<UINT>(done + n);
  }
  return done;
}

LONG _llseek(HFILE file, LONG offset, std::int16_t origin) {
  if (!Ours(file)) return -1;
  int whence = 0;
  switch (origin) {
    case 0:
      whence = SEEK_SET;
      break;
    case 1:
      whence = SEEK_CUR;
      break;
    case 2:
      whence = SEEK_END;
      break;
    default:
      return -1;
  }
  const off_t at = ::lseek(file, offset, whence);
  if (at < 0 || at > LONG_MAX) return -1;
  return static_cast<LONG>(at);
}

HFILE _lclose(HFILE file) {
  if (!Ours(file)) return HFILE_ERROR;
  OpenFiles().erase(file);
  return ::close(file) == 0 ? 0 : HFILE_ERROR;
}
