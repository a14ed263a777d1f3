// Tables read by other commands than the job that writes them (--status, --merge): the arguments
// a table's first line records, who holds its lock, and how far its rows go.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/batch/atlas/atlas_grid.h"
#include "tools/batch/atlas/atlas_resume.h"

// A table opened for reading, as far as it can be read: its arguments (with `out` its path) and
// its rows checked as --resume checks them.
struct ReadTable {
  AtlasArguments arguments{};
  CellSpan cells{0, 0};
  AtlasResumePoint point;
  std::int64_t size = 0;  // the file's bytes; more than point.length after a torn last line
  std::string writer;     // "process 4242" when a job holds the table's lock, else empty
  std::int64_t modified;  // seconds since 1970 of the last change
};
// False with `error` for a file that cannot be read or is not a table of this program.
bool ReadTableFile(const std::string& path, ReadTable& table, std::string& error);

// The flags of the first line again, "--cull 0-99 ... --from-generation 50", without --part.
std::string TableFlags(const AtlasArguments& arguments);
