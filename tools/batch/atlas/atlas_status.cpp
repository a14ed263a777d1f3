// Only reads: the table of a running job is opened read-only, never locked, never changed.
#include "tools/batch/atlas/atlas_status.h"

#include <chrono>
#include <cstdio>
#include <ostream>

#include "tools/batch/atlas/atlas_tables.h"
#include "tools/batch/atlas/cluster/atlas_watch.h"
#include "tools/batch/cli/batch_output.h"

// Reports how far a table has got and how to go on with it. ReadTableFile does the reading and
// checking, and a file it refuses yields only the error message. Otherwise the report is gathered
// in one string and printed in a single call at the end.
int ReportAtlasStatus(const std::string& path, std::ostream& out, std::ostream& err) {
  ReadTable table;
  std::string error;
  if (!ReadTableFile(path, table, error)) return RefuseArgument(err, "atlas", "--status " + error);
  const std::int64_t cells = table.cells.end - table.cells.begin;
  const std::int64_t kept = table.point.kept;
  char percent[32];
  // A table with no cells counts as 100.0%, which avoids dividing by zero and agrees with the
  // "complete" below.
  std::snprintf(percent, sizeof percent, "%.1f%%",
                cells > 0 ? 100.0 * static_cast<double>(kept) / static_cast<double>(cells) : 100.0);
  const AtlasPart part = table.arguments.part;
  std::string report = "\"" + ShownText(path) + "\": " + std::to_string(kept) + " of " +
                       std::to_string(cells) + " cells (" + percent + "), " +
                       std::to_string(kept * table.arguments.seeds.count) + " of " +
                       std::to_string(cells * table.arguments.seeds.count) + " runs\n";
  report += "arguments: " + TableFlags(table.arguments) + "\n";
  if (part.count > 1) {
    // Cells count from 0 with the end excluded, rows from 1: cells 50 up to 100 read as rows 51 to
    // 100.
    report += "part " + std::to_string(part.index) + " of " + std::to_string(part.count) + ": rows " +
              std::to_string(table.cells.begin + 1) + " to " + std::to_string(table.cells.end) + " of " +
              std::to_string(table.arguments.grid.Cells()) + "\n";
  }
  if (table.size > table.point.length) {
    report += "a torn last line of " + std::to_string(table.size - table.point.length) +
              " bytes follows the rows; --resume writes it again\n";
  }
  report += "last written " + WallTime(std::chrono::system_clock::from_time_t(table.modified)) + "\n";
  const std::string again =
      "tarnwick-sim atlas " + TableFlags(table.arguments) +
      (part.count > 1 ? " --part " + std::to_string(part.index) + "/" + std::to_string(part.count) : "") +
      " --out " + ShownText(path) + " --resume\n";
  // The lock is asked about first, so a table with all its rows is still reported as being written
  // while a job holds it.
  if (!table.writer.empty()) {
    report += "being written: " + table.writer + " holds its lock\n";
  } else if (kept == cells) {
    report += "complete\n";
  } else {
    report += "no job is writing it; to go on: " + again;
  }
  return PrintResult(out, err, "atlas", report);
}
