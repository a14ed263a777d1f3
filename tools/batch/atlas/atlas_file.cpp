// Plain POSIX calls on purpose: each write goes straight to the kernel (nothing waits in a
// buffer when the process dies), and fsync says when the rows are on the disk.
#include "tools/batch/atlas/atlas_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "tools/batch/cli/batch_output.h"
#include "tools/output_file/output_file.h"

namespace {

constexpr std::chrono::seconds kSyncEvery{5};

std::string Named(const std::string& path) { return "--out \"" + ShownText(path) + "\""; }

std::string Failure(const std::string& path, const std::string& what, int code) {
  return Named(path) + ": " + what + " (" + std::strerror(code) + ")";
}

bool ReadAll(int fd, std::string& text) {
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    text.append(buffer, static_cast<std::size_t>(n));
  }
}

// The complete rows after the header, checked cell by cell; the length of the text they fill, or
// -1 with `error` set.
std::int64_t KeptRows(const std::string& path, const std::string& text, std::size_t start,
                      const AtlasGrid& grid, std::int64_t& kept, std::vector<float>& means,
                      std::string& error) {
  std::size_t at = start;
  for (std::size_t end = text.find('\n', at); end != std::string::npos; end = text.find('\n', at)) {
    const std::string_view line(text.data() + at, end - at);
    const auto cell = AtlasRowCell(line);
    const bool expected = kept < grid.Cells();
    const ModelSettings want = expected ? grid.At(kept) : ModelSettings{};
    if (!cell || !expected || cell->cull != want.cull || cell->crossover != want.crossover ||
        cell->mutationPercent != want.mutationPercent) {
      error = Named(path) + ": line " + std::to_string(kept + 3) +
              " is not the next row of these arguments; the file cannot be resumed";
      return -1;
    }
    // The mean is the fourth field.
    std::size_t comma = at;
    for (int i = 0; i < 3; ++i) comma = text.find(',', comma) + 1;
    means.push_back(std::strtof(text.c_str() + comma, nullptr));
    ++kept;
    at = end + 1;
  }
  return static_cast<std::int64_t>(at);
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
                     std::int64_t& kept, std::vector<float>& means, std::string& error) {
  path_ = path;
  kept = 0;
  means.clear();
  struct stat info {};
  if (path.empty() || (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))) {
    error = Failure(path, "is not a file name", path.empty() ? ENOENT : EISDIR);
    return false;
  }
  const int mode = (resume ? O_RDWR : O_WRONLY) | O_CLOEXEC;
  fd_ = open(path.c_str(), mode);
  if (fd_ < 0 && errno == ENOENT) {
    fd_ = open(path.c_str(), mode | O_CREAT | O_EXCL, 0666);
    made_ = fd_ >= 0;
    // A dangling link: the file it names is made, and stays.
    if (fd_ < 0 && errno == EEXIST) fd_ = open(path.c_str(), mode | O_CREAT, 0666);
  }
  if (fd_ < 0) {
    error = Failure(path, "cannot write there", errno);
    return false;
  }
  std::string text;
  if (resume && fstat(fd_, &info) == 0 && !S_ISREG(info.st_mode)) {
    error = Named(path) + ": --resume needs a regular file";
    return false;
  }
  if (resume && !ReadAll(fd_, text)) {
    error = Failure(path, "cannot read it back", errno);
    return false;
  }
  // A job that died before its header was whole had written nothing else either.
  std::int64_t length = 0;
  if (text.size() > header.size() || (!text.empty() && header.compare(0, text.size(), text) != 0)) {
    if (text.compare(0, header.size(), header) != 0) {
      const std::string first = text.substr(0, text.find('\n'));
      error = Named(path) + " holds other arguments (\"" + ShownText(first) +
              "\"): resume it with those, or write a new file";
      return false;
    }
    length = KeptRows(path, text, header.size(), grid, kept, means, error);
    if (length < 0) return false;
  }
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
  return Sync(error);
}

bool AtlasFile::Append(const std::string& rows, std::string& error) {
  rows_ = true;
  if (!WriteAll(fd_, rows.data(), rows.size())) {
    error = Failure(path_, "cannot write the rows", errno);
    return false;
  }
  return std::chrono::steady_clock::now() - synced_ < kSyncEvery || Sync(error);
}

bool AtlasFile::Close(std::string& error) {
  const bool synced = Sync(error);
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
