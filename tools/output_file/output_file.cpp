// The temporary file lives in the target's own folder, so the final rename never crosses a file
// system and happens whole or not at all. It is reached through the folder's descriptor and a short
// name of its own, so a target of 255 bytes or a path near PATH_MAX works.
#include "tools/output_file/output_file.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "tools/output_file/output_cleanup.h"

namespace {

constexpr int kMostLinks = 40;  // as the kernel's own limit on links followed in a path

std::string_view Folder(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return ".";
  return slash == 0 ? std::string_view("/") : path.substr(0, slash);
}

std::string_view Base(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Links in /proc (/dev/stdout ends at /proc/self/fd/1) name open descriptors, not files in a
// folder: their text ("pipe:[123]") cannot be followed by hand, and the file behind them belongs to
// whoever opened it.
bool OnProc(std::string_view path) {
  struct statfs info {};
  return statfs(std::string(Folder(path)).c_str(), &info) == 0 && info.f_type == PROC_SUPER_MAGIC;
}

// ".tarnwick-" and ten letters or digits: short, hidden, and unlikely to meet another's.
std::string TemporaryName() {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char random[10] = {};
  if (getrandom(random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    unsigned long long mix = static_cast<unsigned long long>(now.tv_nsec) * 0x9E3779B97F4A7C15ULL ^
                             static_cast<unsigned long long>(getpid());
    for (unsigned char& byte : random) {
      mix = mix * 6364136223846793005ULL + 1442695040888963407ULL;
      byte = static_cast<unsigned char>(mix >> 56);
    }
  }
  std::string name = ".tarnwick-";
  for (unsigned char byte : random) name += kLetters[byte % (sizeof kLetters - 1)];
  return name;
}

}  // namespace

bool WriteAll(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

OutputFile::~OutputFile() {
  Abandon();
  if (folder_ >= 0) close(folder_);
}

bool OutputFile::Fail(const char* what, int code, std::string& error) const {
  error = flag_ + " \"" + shown_ + "\": " + what + " (" + std::strerror(code) + ")";
  return false;
}

OutputError OutputFile::CannotWrite(int code, std::string& error) const {
  Fail("cannot write there", code, error);
  return OutputError::CannotWrite;
}

OutputError OutputFile::Open(const std::string& path, std::string& error, const std::string& flag) {
  shown_ = path;
  flag_ = flag;
  if (path.empty()) {
    Fail("is not a file name", ENOENT, error);
    return OutputError::NotAFileName;
  }
  output_cleanup::InstallHandlers();

  // Follow the links by hand, so that the file at the end is the one replaced.
  std::string current = path;
  struct stat info {};
  bool exists = false;
  bool straight = false;
  for (int links = 0;; ++links) {
    if (links > kMostLinks) return CannotWrite(ELOOP, error);
    if (lstat(current.c_str(), &info) != 0) {
      if (errno != ENOENT) return CannotWrite(errno, error);
      break;
    }
    if (!S_ISLNK(info.st_mode)) {
      exists = true;
      break;
    }
    if (OnProc(current)) {
      if (stat(path.c_str(), &info) != 0) return CannotWrite(errno, error);
      straight = exists = true;
      break;
    }
    char text[4096];
    const ssize_t length = readlink(current.c_str(), text, sizeof text);
    if (length < 0 || length == static_cast<ssize_t>(sizeof text)) {
      return CannotWrite(length < 0 ? errno : ENAMETOOLONG, error);
    }
    const std::string_view target(text, static_cast<std::size_t>(length));
    current = target.starts_with('/') || current.find('/') == std::string::npos
                  ? std::string(target)
                  : std::string(Folder(current)) + "/" + std::string(target);
  }
  if (exists && S_ISDIR(info.st_mode)) {
    Fail("is not a file name", EISDIR, error);
    return OutputError::NotAFileName;
  }
  if (Base(current).empty()) {
    Fail("is not a file name", ENOENT, error);
    return OutputError::NotAFileName;
  }

  if (straight || (exists && !S_ISREG(info.st_mode))) {
    // The node stays what it is; appending leaves a file behind a descriptor as its opener set it.
    fd_ = open(path.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) return CannotWrite(errno, error);
    straight_ = true;
    return OutputError::None;
  }

  folder_ = open(std::string(Folder(current)).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (folder_ < 0) return CannotWrite(errno, error);
  name_ = Base(current);
  if (exists) {
    // Replaced only where it could be written: a read-only file says "do not touch".
    if (faccessat(folder_, name_.c_str(), W_OK, AT_EACCESS) != 0) {
      return CannotWrite(errno, error);
    }
    keepMode_ = true;
    mode_ = info.st_mode & 07777;
    owner_ = info.st_uid;
    group_ = info.st_gid;
  }

  // An unnamed file needs a way to name it at the end: /proc, or the privilege of AT_EMPTY_PATH.
  if (access("/proc/self/fd", F_OK) == 0 || geteuid() == 0) {
    fd_ = openat(folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  } else {
    fd_ = -1;
    errno = EOPNOTSUPP;
  }
  if (fd_ >= 0) {
    unnamed_ = true;
    return OutputError::None;
  }
  // Where the file system has no unnamed files, a named one that the signal handlers remove.
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
    return CannotWrite(errno, error);
  }
  int code = 0;
  const bool named = NameTemporary(
      [&] {
        fd_ = openat(folder_, temporary_.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        return fd_ >= 0;
      },
      code);
  return named ? OutputError::None : CannotWrite(code, error);
}

bool OutputFile::NameTemporary(const std::function<bool()>& attempt, int& code) {
  output_cleanup::NameChange change;
  for (int tries = 0; tries < 100; ++tries) {
    temporary_ = TemporaryName();
    slot_ = output_cleanup::Remember(folder_, temporary_);
    if (slot_ < 0) break;
    if (attempt()) return true;
    code = errno;
    ForgetTemporary();
    if (code != EEXIST) return false;
  }
  temporary_.clear();
  code = EMFILE;
  return false;
}

void OutputFile::ForgetTemporary() {
  output_cleanup::Forget(slot_);
  slot_ = -1;
  temporary_.clear();
}

bool OutputFile::Write(const void* bytes, std::size_t size, std::string& error) {
  if (fd_ < 0 || failed_) return Fail("cannot write it", EBADF, error);
  if (!WriteAll(fd_, static_cast<const char*>(bytes), size)) {
    failed_ = true;
    return Fail("cannot write it", errno, error);
  }
  return true;
}

// Gives the unnamed file a temporary name in the folder, for the rename onto the target.
bool OutputFile::LinkTemporary(std::string& error) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd_);
  int code = 0;
  const bool named = NameTemporary(
      [&] {
        // AT_EMPTY_PATH needs a privilege; the /proc form works for anyone where /proc is mounted.
        return linkat(fd_, "", folder_, temporary_.c_str(), AT_EMPTY_PATH) == 0 ||
               (errno != EEXIST &&
                linkat(AT_FDCWD, self.c_str(), folder_, temporary_.c_str(), AT_SYMLINK_FOLLOW) == 0);
      },
      code);
  return named || Fail("cannot put it in place", code, error);
}

bool OutputFile::Commit(std::string& error) {
  if (fd_ < 0 || failed_) return Fail("cannot write it", EBADF, error);
  if (straight_) {
    const int fd = fd_;
    fd_ = -1;
    return close(fd) == 0 || Fail("cannot write it", errno, error);
  }
  if (keepMode_) {
    // The owner only where we may give it (as root); the mode after it, since a new owner drops
    // the set-id bits.
    if (fchown(fd_, owner_, group_) != 0) {
      // Not ours to give: the replacing user owns the new file, as with any other replacement.
    }
    fchmod(fd_, mode_);
  }
  if (fsync(fd_) != 0) {
    const int code = errno;
    Abandon();
    return Fail("cannot write it", code, error);
  }
  if (unnamed_ && !LinkTemporary(error)) {
    Abandon();
    return false;
  }
  {
    output_cleanup::NameChange change;
    if (renameat(folder_, temporary_.c_str(), folder_, name_.c_str()) != 0) {
      const int code = errno;
      unlinkat(folder_, temporary_.c_str(), 0);
      ForgetTemporary();
      Abandon();
      return Fail("cannot put it in place", code, error);
    }
    ForgetTemporary();
  }
  const int fd = fd_;
  fd_ = -1;
  return close(fd) == 0 || Fail("cannot write it", errno, error);
}

void OutputFile::Abandon() {
  if (!temporary_.empty()) {
    output_cleanup::NameChange change;
    unlinkat(folder_, temporary_.c_str(), 0);
    ForgetTemporary();
  }
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}
