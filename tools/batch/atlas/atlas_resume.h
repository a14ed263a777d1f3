// Reading a table back for --resume, as a stream of lines of bounded length (a file of any size
// costs the same memory): its two opening lines must be this command's and every whole line after
// them the next row, exactly as this program writes it; a torn last line is left to be written
// again. Cutting and continuing the file is atlas_file.h's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/batch/atlas/atlas_grid.h"

struct AtlasResumePoint {
  std::int64_t length = 0;  // the bytes to keep; 0 when the opening lines are to be written afresh
  std::int64_t kept = 0;    // the rows among them
};

// Reads `fd` from its current offset to its end. `header` is the command's own two lines, and
// `named` opens every message ("--out \"t.csv\""). The kept rows' means go to `means`. False with
// `error` for a file that cannot be read, holds other arguments, or holds a line that is not the
// next row as this program writes it (the message gives its number).
// The rows are those of `cells` of `grid`, in order.
bool ReadAtlasTable(int fd, const std::string& named, const std::string& header, const AtlasGrid& grid,
                    CellSpan cells, AtlasResumePoint& point, std::vector<float>& means, std::string& error);
