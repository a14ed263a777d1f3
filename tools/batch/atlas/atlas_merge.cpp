// The rows of each part are copied as they are, after the same checks --resume makes of them, so
// the merged table is what one job writes; it goes through the table's own writer (locked, checked).
#include "tools/batch/atlas/atlas_merge.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tools/batch/atlas/atlas_file.h"
#include "tools/batch/atlas/atlas_tables.h"
#include "tools/batch/cli/batch_output.h"

namespace {

// Joins part tables into one in two stages. First the arguments, the parts' headers, their locks,
// their completeness and the set of indices are checked, with the output still unopened. Then the
// parts are copied in index order through one AtlasFile, which locks the target and watches its
// size. A refusal in the first stage therefore leaves an existing target as it was.
constexpr std::string_view kCommand = "atlas";

std::string Named(const std::string& path) { return "\"" + ShownText(path) + "\""; }

// A path with what ReadTableFile found in it; the checks and the copy both work from this one
// reading.
struct Part {
  std::string path;
  ReadTable table;
};

std::string PartName(const AtlasPart& part) {
  return "part " + std::to_string(part.index) + "/" + std::to_string(part.count);
}

// Copies the rows of `part` (the bytes after its two opening lines) into `file`.
bool CopyRows(const Part& part, AtlasFile& file, std::string& error) {
  const int fd = open(part.path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = Named(part.path) + ": cannot read it";
    return false;
  }
  // The header is spelt again from the part's arguments just for its length, which is where the
  // rows begin.
  std::int64_t at = static_cast<std::int64_t>(AtlasHeader(part.table.arguments).size());
  std::string rows(1 << 20, '\0');
  bool ok = true;
  while (ok && at < part.table.point.length) {
    // Never asks for bytes beyond the length that was checked, even if the file has grown since.
    const auto want = static_cast<std::size_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(rows.size()), part.table.point.length - at));
    const ssize_t n = pread(fd, rows.data(), want, at);
    if (n < 0 && errno == EINTR) continue;
    // Zero bytes means the file now ends before the checked length, so it was cut after the
    // checks.
    if (n <= 0) {
      error = Named(part.path) + ": changed while it was merged";
      ok = false;
      break;
    }
    at += n;
    // A block may end in the middle of a row; Append takes bytes, not lines, and the next block
    // carries on from there.
    ok = file.Append(rows.substr(0, static_cast<std::size_t>(n)), error);
  }
  close(fd);
  return ok;
}

}  // namespace

int RunAtlasMerge(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  std::optional<std::string> target;
  std::vector<std::string> paths;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--merge") continue;
    if (args[i] == "--out") {
      // Refuses an --out with nothing after it, and a second --out. The word after --out is taken
      // as it stands, even if it begins with dashes.
      if (i + 1 == args.size() || target)
        return RefuseArgument(err, kCommand, "--merge: --out takes one FILE.csv");
      target = std::string(args[++i]);
      continue;
    }
    if (args[i].starts_with("--")) {
      return RefuseArgument(
          err, kCommand,
          "--merge takes --out FILE.csv and the part files only, not \"" + ShownText(args[i]) + "\"");
    }
    paths.emplace_back(args[i]);
  }
  if (!target) return RefuseArgument(err, kCommand, "--merge: --out is required");
  if (paths.empty()) return RefuseArgument(err, kCommand, "--merge: name the part files");

  std::vector<Part> parts;
  std::string error;
  for (const std::string& path : paths) {
    Part part{path, {}};
    if (!ReadTableFile(path, part.table, error)) return RefuseArgument(err, kCommand, "--merge: " + error);
    parts.push_back(std::move(part));
  }
  const std::string flags = TableFlags(parts[0].table.arguments);
  const std::int32_t count = parts[0].table.arguments.part.count;
  // Ordered by index, so the copy below follows the order of the cells whatever the order on the
  // command line. The pointers stay good because `parts` no longer grows.
  std::map<std::int32_t, const Part*> byIndex;
  for (const Part& part : parts) {
    const AtlasPart which = part.table.arguments.part;
    const std::string name = Named(part.path);
    if (TableFlags(part.table.arguments) != flags || which.count != count) {
      return RefuseArgument(err, kCommand,
                            "--merge: " + name + " is not a part of the same job as " + Named(parts[0].path) +
                                " (it holds " + TableFlags(part.table.arguments) + ", " + PartName(which) +
                                "; the first holds " + flags + ", " + std::to_string(count) + " parts)");
    }
    if (count == 1)
      return RefuseArgument(err, kCommand, "--merge: " + name + " is a whole table, not a part");
    // emplace leaves an earlier entry in place, so `it` still points to the first file with this
    // index and the message can name both.
    if (const auto [it, added] = byIndex.emplace(which.index, &part); !added) {
      return RefuseArgument(
          err, kCommand,
          "--merge: " + PartName(which) + " is given twice: " + Named(it->second->path) + " and " + name);
    }
    if (!part.table.writer.empty()) {
      return RefuseArgument(
          err, kCommand,
          "--merge: " + name + ": " + part.table.writer + " is writing it (it holds the file's lock)");
    }
    const std::int64_t cells = part.table.cells.end - part.table.cells.begin;
    // The rows kept must fill the part's whole span, and the file must end where its last complete
    // row does; a size beyond that is a torn line.
    if (part.table.point.kept != cells || part.table.size != part.table.point.length) {
      return RefuseArgument(err, kCommand,
                            "--merge: " + name + " (" + PartName(which) + ") holds " +
                                std::to_string(part.table.point.kept) + " of its " + std::to_string(cells) +
                                " rows" +
                                (part.table.size != part.table.point.length ? " and a torn line" : "") +
                                "; finish it with --resume first");
    }
  }
  std::string missing;
  std::int32_t absent = 0;
  // With parts 1 and 3 of 4 given, the message reads "parts 2, 4 of 4 are missing".
  for (std::int32_t index = 1; index <= count; ++index) {
    if (byIndex.contains(index)) continue;
    missing += (missing.empty() ? "" : ", ") + std::to_string(index);
    ++absent;
  }
  if (absent > 0) {
    return RefuseArgument(err, kCommand,
                          "--merge: " + std::string(absent == 1 ? "part " : "parts ") + missing + " of " +
                              std::to_string(count) + (absent == 1 ? " is" : " are") + " missing");
  }
  struct stat named {};
  // Compares device and inode, so a link or another spelling of a part's path is caught as well.
  // Opening a part as the target would cut it to nothing before its rows were copied. A target
  // that does not exist yet has nothing to compare.
  if (stat(target->c_str(), &named) == 0) {
    for (const Part& part : parts) {
      struct stat other {};
      if (stat(part.path.c_str(), &other) == 0 && other.st_dev == named.st_dev &&
          other.st_ino == named.st_ino) {
        return RefuseArgument(err, kCommand,
                              "--merge: --out " + Named(*target) + " is the part " + Named(part.path) +
                                  ": give the table a name of its own");
      }
    }
  }

  AtlasArguments whole = parts[0].table.arguments;
  // Back to 1/1, so that the header carries no --part and PartCells spans the whole grid.
  whole.part = AtlasPart{};
  whole.out = *target;
  AtlasFile file;
  std::int64_t kept = 0;
  std::vector<float> means;
  // Not a resume: an existing target is cut to nothing and gets the new header. `kept` and `means`
  // matter only to a resumed table.
  if (!file.Open(*target, AtlasHeader(whole), false, whole.grid, PartCells(whole.grid, whole.part),
                 std::nullopt, kept, means, error)) {
    return RefuseArgument(err, kCommand, error);
  }
  for (const auto& [index, part] : byIndex) {
    // Once Append has been called, the destructor of `file` no longer removes the target, so a
    // failure here leaves a partial table behind.
    if (!CopyRows(*part, file, error)) return ReportFailure(err, kCommand, error);
  }
  // Closed by hand because the destructor reports nothing: this is where a failed last sync or a
  // replaced target comes to light, before success is printed.
  if (!file.Close(error)) return ReportFailure(err, kCommand, error);
  return PrintResult(out, err, kCommand,
                     "atlas: " + std::to_string(count) + " parts, " + std::to_string(whole.grid.Cells()) +
                         " cells, merged into \"" + ShownText(*target) + "\"\n");
}
