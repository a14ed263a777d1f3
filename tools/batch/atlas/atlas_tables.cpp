// The first line is read back through the command's own flag reader, so a table's arguments mean
// what they meant to the job that wrote it; the rows through --resume's own checks.
#include "tools/batch/atlas/atlas_tables.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "tools/batch/cli/shown_text.h"

namespace {

// Reads back the state of a table file. ReadTableFile turns the arguments line into flags, passes
// them through TakeAtlasArguments and rebuilds the line with AtlasHeader; only when both lines
// agree are the rows checked by ReadAtlasTable. One descriptor serves every step, so size, time
// and lock belong to the file that was read even if the path is replaced meanwhile.
constexpr std::string_view kStart = "# tarnwick-sim atlas ";
constexpr std::size_t kLongestFirstLine = 4096;

std::string Named(const std::string& path) { return "\"" + ShownText(path) + "\""; }

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

bool FirstLine(int fd, std::string& line) {
  std::string text(kLongestFirstLine, '\0');
  ssize_t n;
  // Reading with pread leaves the file position at 0, where ReadAtlasTable must start, since it
  // reads from the current offset.
  do n = pread(fd, text.data(), text.size(), 0);
  while (n < 0 && errno == EINTR);
  if (n < 0) return false;
  text.resize(static_cast<std::size_t>(n));
  const std::size_t newline = text.find('\n');
  line = text.substr(0, newline);
  return newline != std::string::npos;
}

// "--cull 0-99 --crossover 0-100 ..." as flag values.
bool LineFlags(std::string_view line, FlagValues& values) {
  if (!line.starts_with(kStart)) return false;
  line.remove_prefix(kStart.size());
  while (!line.empty()) {
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos || !line.starts_with("--")) return false;
    const std::size_t next = line.find(' ', space + 1);
    // For the last pair next is npos, so the count is huge and substr stops at the line's end.
    values[std::string(line.substr(0, space))] = std::string(line.substr(space + 1, next - space - 1));
    line.remove_prefix(next == std::string_view::npos ? line.size() : next + 1);
  }
  return true;
}

std::string Writer(int fd) {
  struct flock holder {};
  holder.l_type = F_WRLCK;
  holder.l_whence = SEEK_SET;
  // F_GETLK takes no lock: it asks whether a write lock on the whole file (start 0, length 0)
  // would be refused, and describes the holder in the same struct. A failed query counts as no
  // writer.
  if (fcntl(fd, F_GETLK, &holder) != 0 || holder.l_type == F_UNLCK) return "";
  // A lock not tied to a process, such as Linux's open file description locks, has no positive id
  // to show.
  return holder.l_pid > 0 ? "process " + std::to_string(holder.l_pid) : "another process";
}

}  // namespace

bool ReadTableFile(const std::string& path, ReadTable& table, std::string& error) {
  const Descriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat info {};
  if (fd.get() < 0 || fstat(fd.get(), &info) != 0) {
    error = Named(path) + ": cannot read it (" + std::strerror(errno) + ")";
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    error = Named(path) + ": is not a regular file";
    return false;
  }
  std::string line;
  FlagValues values;
  std::string why;
  if (!FirstLine(fd.get(), line) || !LineFlags(line, values)) {
    error = Named(path) + ": is not a table of tarnwick-sim atlas (its first line is not the arguments line)";
    return false;
  }
  values["--out"] = path;
  if (!TakeAtlasArguments(values, table.arguments, why)) {
    error = Named(path) + ": its arguments line does not read back: " + why;
    return false;
  }
  const std::string header = AtlasHeader(table.arguments);
  if (header.substr(0, header.find('\n')) != line) {
    error = Named(path) + ": its arguments line is not one this program writes";
    return false;
  }
  table.cells = PartCells(table.arguments.grid, table.arguments.part);
  std::vector<float> means;
  if (!ReadAtlasTable(fd.get(), "--out " + Named(path), header, table.arguments.grid, table.cells,
                      table.point, means, error)) {
    return false;
  }
  // Asked again because a running job may have added to the file during the reading. If that
  // fails, the accepted length stands in, and no torn line is reported.
  if (fstat(fd.get(), &info) != 0) info.st_size = table.point.length;
  table.size = info.st_size;
  table.modified = info.st_mtim.tv_sec;
  table.writer = Writer(fd.get());
  return true;
}

// The part is cleared first, so the flags describe the whole grid; ReportAtlasStatus adds --part
// itself.
std::string TableFlags(const AtlasArguments& arguments) {
  AtlasArguments whole = arguments;
  whole.part = AtlasPart{};
  const std::string header = AtlasHeader(whole);
  return header.substr(kStart.size(), header.find('\n') - kStart.size());
}
