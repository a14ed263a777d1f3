// Lines are read through one fixed buffer and held only up to the longest a table can have, so a
// huge torn line or a sparse file is refused after a few kilobytes instead of filling memory.
#include "tools/batch/atlas/atlas_resume.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <utility>

#include "tools/batch/cli/shown_text.h"

namespace {

// A row or the arguments line is about a hundred bytes; anything far longer is not the table's.
constexpr std::size_t kLongestLine = 4096;
// What a message quotes of a line.
constexpr std::size_t kQuoted = 160;
constexpr std::string_view kHeaderStart = "# tarnwick-sim atlas ";

class LineReader {
 public:
  enum class Kind { Whole, Torn, End, TooLong, Failed };

  explicit LineReader(int fd) : fd_(fd), buffer_(1 << 16) {}

  // The next line, without its '\n': whole, torn (the file ends inside it) or too long to be the
  // table's. Offset() is then just past a whole line.
  Kind Next(std::string& line) {
    line.clear();
    for (;;) {
      if (at_ == size_) {
        const ssize_t n = read(fd_, buffer_.data(), buffer_.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Kind::Failed;
        if (n == 0) return line.empty() ? Kind::End : Kind::Torn;
        at_ = 0;
        size_ = static_cast<std::size_t>(n);
      }
      const char* start = buffer_.data() + at_;
      const auto* newline = static_cast<const char*>(std::memchr(start, '\n', size_ - at_));
      const std::size_t take = newline != nullptr ? static_cast<std::size_t>(newline - start) : size_ - at_;
      if (line.size() + take > kLongestLine) return Kind::TooLong;
      line.append(start, take);
      at_ += take;
      offset_ += static_cast<std::int64_t>(take);
      if (newline != nullptr) {
        ++at_;
        ++offset_;
        return Kind::Whole;
      }
    }
  }

  std::int64_t Offset() const { return offset_; }

 private:
  int fd_;
  std::vector<char> buffer_;
  std::size_t at_ = 0;
  std::size_t size_ = 0;
  std::int64_t offset_ = 0;
};

std::string Quoted(std::string_view line) {
  return "\"" + ShownText(line.substr(0, kQuoted)) + (line.size() > kQuoted ? "...\"" : "\"");
}

std::string LineNumber(std::int64_t number) { return "line " + std::to_string(number); }

// The flags and values of an arguments line, in order; empty for a line that is not one.
std::vector<std::pair<std::string_view, std::string_view>> HeaderArguments(std::string_view line) {
  std::vector<std::pair<std::string_view, std::string_view>> arguments;
  if (!line.starts_with(kHeaderStart)) return arguments;
  line.remove_prefix(kHeaderStart.size());
  while (!line.empty()) {
    const std::size_t space = line.find(' ');
    const std::size_t next = space == std::string_view::npos ? line.size() : line.find(' ', space + 1);
    if (space == std::string_view::npos || !line.starts_with("--")) return {};
    arguments.emplace_back(line.substr(0, space), line.substr(space + 1, next - space - 1));
    line.remove_prefix(next == std::string_view::npos ? line.size() : next + 1);
  }
  return arguments;
}

// Which arguments of the file's line differ from the command's: "--seeds 0-29 (this command:
// 0-28)"; empty when the lines do not pair up flag by flag.
std::string Differences(std::string_view file, std::string_view own) {
  const auto theirs = HeaderArguments(file);
  const auto ours = HeaderArguments(own);
  if (theirs.empty() || theirs.size() != ours.size()) return "";
  std::string differences;
  for (std::size_t i = 0; i < ours.size(); ++i) {
    if (theirs[i].first != ours[i].first) return "";
    if (theirs[i].second == ours[i].second) continue;
    if (!differences.empty()) differences += ", ";
    differences += std::string(theirs[i].first) + " " + ShownText(theirs[i].second) +
                   " (this command: " + std::string(ours[i].second) + ")";
  }
  return differences;
}

std::string OtherArguments(const std::string& named, std::string_view first, std::string_view own) {
  const std::string differences = Differences(first, own);
  const std::string start = named + " holds other arguments (" + Quoted(first) + "): ";
  if (!differences.empty()) return start + differences + "; resume it with those, or write a new file";
  if (!first.starts_with(kHeaderStart))
    return start + "it is not a table of tarnwick-sim atlas; write a new file";
  return start + "resume it with those, or write a new file";
}

std::string Refused(const std::string& named, std::int64_t number, const std::string& what) {
  return named + ": " + LineNumber(number) + " " + what + "; the file cannot be resumed";
}

std::string CrlfEnd(const std::string& named, std::int64_t number) {
  return Refused(named, number, "has CRLF line ends (\"\\r\\n\"), which this program never writes");
}

bool EndsInReturn(std::string_view line) { return !line.empty() && line.back() == '\r'; }

// A line that cannot be the table's at all: too long, or not there to read.
bool Unreadable(LineReader::Kind kind, const std::string& named, std::int64_t number, std::string& error) {
  if (kind == LineReader::Kind::TooLong) {
    error = Refused(named, number, "is longer than any line of an atlas table");
    return true;
  }
  if (kind == LineReader::Kind::Failed) {
    error = named + ": cannot read it back (" + std::strerror(errno) + ")";
    return true;
  }
  return false;
}

// The two opening lines: true with `fresh` when the file holds no more than a start of them (a
// job that died before they were whole had written nothing else either).
bool ReadOpening(LineReader& lines, const std::string& named, const std::string& header, bool& fresh,
                 std::string& error) {
  const std::size_t split = header.find('\n');
  const std::string_view own[2] = {std::string_view(header).substr(0, split),
                                   std::string_view(header).substr(split + 1, header.size() - split - 2)};
  std::string line;
  for (std::int64_t number = 1; number <= 2; ++number) {
    const LineReader::Kind kind = lines.Next(line);
    if (Unreadable(kind, named, number, error)) return false;
    const std::string_view expected = own[number - 1];
    if (kind == LineReader::Kind::End || (kind == LineReader::Kind::Torn && expected.starts_with(line))) {
      fresh = true;
      return true;
    }
    if (kind == LineReader::Kind::Whole && line == expected) continue;
    if (EndsInReturn(line) && std::string_view(line).substr(0, line.size() - 1) == expected) {
      error = CrlfEnd(named, number);
    } else if (number == 1) {
      error = OtherArguments(named, line, expected);
    } else {
      error = Refused(named, number,
                      "is " + Quoted(line) + ", not the column line \"" + std::string(expected) + "\"");
    }
    return false;
  }
  fresh = false;
  return true;
}

}  // namespace

bool ReadAtlasTable(int fd, const std::string& named, const std::string& header, const AtlasGrid& grid,
                    CellSpan cells, AtlasResumePoint& point, std::vector<float>& means, std::string& error) {
  point = AtlasResumePoint{};
  LineReader lines(fd);
  bool fresh = false;
  if (!ReadOpening(lines, named, header, fresh, error)) return false;
  if (fresh) return true;
  point.length = lines.Offset();
  std::string line;
  for (std::int64_t number = 3;; ++number) {
    const LineReader::Kind kind = lines.Next(line);
    // A torn last line is what a job ended mid-write leaves: its row is made again.
    if (kind == LineReader::Kind::End || kind == LineReader::Kind::Torn) return true;
    if (Unreadable(kind, named, number, error)) return false;
    const auto cell = AtlasRowCell(line);
    const bool expected = cells.begin + point.kept < cells.end;
    const ModelSettings want = expected ? grid.At(cells.begin + point.kept) : ModelSettings{};
    if (!cell || !expected || cell->cull != want.cull || cell->crossover != want.crossover ||
        cell->mutationPercent != want.mutationPercent) {
      error = Refused(named, number, "is not the next row of these arguments");
      return false;
    }
    const auto row = ReadAtlasRow(line);
    if (!row) {
      error = EndsInReturn(line)
                  ? CrlfEnd(named, number)
                  : Refused(named, number, "is not a row as this program writes it (" + Quoted(line) + ")");
      return false;
    }
    means.push_back(row->mean);
    ++point.kept;
    point.length = lines.Offset();
  }
}
