// Plain POSIX calls on purpose: each write goes straight to the kernel (nothing waits in a
// buffer when the process dies), and fsync says when the rows are on the disk.
#include "tools/batch/atlas/atlas_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "tools/batch/atlas/atlas_resume.h"
#include "tools/batch/cli/batch_output.h"
#include "tools/output_file/output_file.h"

namespace {

constexpr std::chrono::seconds kSyncEvery{5};

std::string Named(const std::string& path) { return "--out \"" + ShownText(path) + "\""; }

std::string Failure(const std::string& path, const std::string& what, int code) {
  return Named(path) + ": " + what + " (" + std::strerror(code) + ")";
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

AtlasFile::~AtlasFile() {
  if (fd_ < 0) return;
  // Only the file made here, still under its own name: never a link's target or a replaced file.
  struct stat mine {};
  struct stat named {};
  if (made_ && !rows_ && fstat(fd_, &mine) == 0 && lstat(path_.c_str(), &named) == 0 &&
      S_ISREG(named.st_mode) && named.st_dev == mine.st_dev && named.st_ino == mine.st_ino) {
    unlink(path_.c_str());
  }
  close(fd_);
}

bool AtlasFile::Open(const std::string& path, const std::string& header, bool resume, const AtlasGrid& grid,
                     CellSpan cells, const std::optional<std::string>& picture, std::int64_t& kept,
                     std::vector<float>& means, std::string& error) {
  path_ = path;
  kept = 0;
  means.clear();
  struct stat info {};
  if (path.empty() || (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))) {
    error = Failure(path, "is not a file name", path.empty() ? ENOENT : EISDIR);
    return false;
  }
  // Opened without O_TRUNC: nothing in the file changes before it is ours alone.
  const int mode = (resume ? O_RDWR : O_WRONLY) | O_CLOEXEC;
  fd_ = open(path.c_str(), mode);
  if (fd_ < 0 && errno == ENOENT) {
    fd_ = open(path.c_str(), mode | O_CREAT | O_EXCL, 0666);
    made_ = fd_ >= 0;
    // A dangling link: the file it names is made, and stays.
    if (fd_ < 0 && errno == EEXIST) fd_ = open(path.c_str(), mode | O_CREAT, 0666);
  }
  if (fd_ < 0 || fstat(fd_, &info) != 0) {
    error = Failure(path, "cannot write there", errno);
    return false;
  }
  regular_ = S_ISREG(info.st_mode);
  device_ = info.st_dev;
  inode_ = info.st_ino;
  struct stat other {};
  if (picture && stat(picture->c_str(), &other) == 0 && SameFile(info, other)) {
    error = "--picture \"" + ShownText(*picture) + "\" is the same file as " + Named(path) +
            ": give the picture a name of its own";
    return false;
  }
  if (resume && !regular_) {
    error = Named(path) + ": --resume needs a regular file";
    return false;
  }
  // Devices and pipes are not shared the way a table is, and locking them would stop two jobs
  // that both write to /dev/null.
  if (regular_ && !Lock(error)) {
    made_ = false;  // another job's now, even if this one made it a moment ago
    return false;
  }
  AtlasResumePoint point;
  if (resume && !ReadAtlasTable(fd_, Named(path), header, grid, cells, point, means, error)) return false;
  kept = point.kept;
  const std::int64_t length = point.length;
  if (ftruncate(fd_, length) != 0 || lseek(fd_, length, SEEK_SET) != length) {
    // A terminal or a pipe can be neither cut nor sought, and needs neither.
    if (errno != EINVAL && errno != ESPIPE) {
      error = Failure(path, "cannot write there", errno);
      return false;
    }
  }
  if (length == 0 && !WriteAll(fd_, header.data(), header.size())) {
    error = Failure(path, "cannot write there", errno);
    return false;
  }
  end_ = length == 0 ? static_cast<std::int64_t>(header.size()) : length;
  // Rows go at the file's real end, wherever another writer left it: a file cut meanwhile gets no
  // hole of zeros, and the size check after the write sees the cut.
  if (regular_ && fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_APPEND) != 0) {
    error = Failure(path, "cannot write there", errno);
    return false;
  }
  return Sync(error);
}

bool AtlasFile::Lock(std::string& error) {
  // A whole-file fcntl lock: the kind that NFS and the cluster file systems pass between hosts. It
  // goes when this process closes any descriptor of the file, so nothing else here opens the table.
  for (int tries = 0; tries < 10; ++tries) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (fcntl(fd_, F_SETLK, &lock) == 0) return true;
    if (errno == EINTR) continue;
    if (errno == ENOLCK || errno == ENOSYS || errno == EOPNOTSUPP) {
      // A file system without locks: the job runs, and the checks around every write still catch
      // most of what a second writer would do.
      unlocked_ = Failure(path_, "cannot be locked against a second job", errno) +
                  "; nothing stops another job writing it at the same time";
      return true;
    }
    if (errno != EACCES && errno != EAGAIN) {
      error = Failure(path_, "cannot lock it", errno);
      return false;
    }
    struct flock holder {};
    holder.l_type = F_WRLCK;
    holder.l_whence = SEEK_SET;
    if (fcntl(fd_, F_GETLK, &holder) != 0) holder.l_pid = 0;
    // Its holder let go in between: try again.
    if (holder.l_type == F_UNLCK) continue;
    const std::string who = holder.l_pid > 0 ? "process " + std::to_string(holder.l_pid) : "another process";
    error = Named(path_) + ": " + who + " is writing it (it holds the file's lock); wait for it to end, or " +
            "write another file";
    return false;
  }
  error = Named(path_) + ": another process is writing it (it holds the file's lock)";
  return false;
}

bool AtlasFile::StillNamed(std::string& error) const {
  if (!regular_) return true;
  struct stat mine {};
  struct stat named {};
  if (fstat(fd_, &mine) != 0) {
    error = Failure(path_, "cannot write the rows", errno);
    return false;
  }
  if (stat(path_.c_str(), &named) != 0) {
    error = Failure(path_, "was removed while the atlas wrote it", errno);
    return false;
  }
  if (named.st_dev != device_ || named.st_ino != inode_) {
    error = Named(path_) + ": was replaced by another file while the atlas wrote it";
    return false;
  }
  if (mine.st_size != end_) {
    error = Named(path_) + ": was changed by another writer while the atlas wrote it (" +
            std::to_string(mine.st_size) + " bytes where the atlas had written " + std::to_string(end_) + ")";
    return false;
  }
  return true;
}

bool AtlasFile::Append(const std::string& rows, std::string& error) {
  rows_ = true;
  if (!StillNamed(error)) return false;
  if (!WriteAll(fd_, rows.data(), rows.size())) {
    error = Failure(path_, "cannot write the rows", errno);
    return false;
  }
  end_ += static_cast<std::int64_t>(rows.size());
  if (!StillNamed(error)) return false;
  return std::chrono::steady_clock::now() - synced_ < kSyncEvery || Sync(error);
}

bool AtlasFile::Close(std::string& error) {
  const bool synced = Sync(error) && StillNamed(error);
  const bool closed = close(fd_) == 0;
  fd_ = -1;
  if (synced && !closed) error = Failure(path_, "cannot write the rows", errno);
  return synced && closed;
}

bool AtlasFile::Sync(std::string& error) {
  synced_ = std::chrono::steady_clock::now();
  // Terminals and pipes have nothing to sync.
  if (fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) {
    error = Failure(path_, "cannot sync the rows to disk", errno);
    return false;
  }
  return true;
}
