// The atlas's CSV file, which must survive a long job's end at any moment: rows are written as the
// cells complete, in order, and synced to disk every few seconds, so that a resumed job finds every
// row that was written. Which rows to write is the caller's.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/batch/atlas/atlas_grid.h"

class AtlasFile {
 public:
  AtlasFile() = default;
  AtlasFile(const AtlasFile&) = delete;
  AtlasFile& operator=(const AtlasFile&) = delete;
  // A file this one made and left without a row (the job failed first) is removed again.
  ~AtlasFile();

  // A new file holding `header` in place of whatever was at `path`; or with `resume`, the file at
  // `path` continued: its header must equal `header` and its complete lines must be the first rows
  // of `grid`, a torn last line is cut off, and the rows kept are counted in `kept` with their
  // means in `means`. A missing or empty file is resumed as a new one. False, with `error` naming
  // the path, for a file that cannot be written or belongs to other arguments.
  bool Open(const std::string& path, const std::string& header, bool resume, const AtlasGrid& grid,
            std::int64_t& kept, std::vector<float>& means, std::string& error);
  // Writes `rows` whole, and syncs them when the last sync is a few seconds old.
  bool Append(const std::string& rows, std::string& error);
  // Syncs what is written and closes the file.
  bool Close(std::string& error);

 private:
  bool Sync(std::string& error);

  std::string path_;
  int fd_ = -1;
  bool made_ = false;  // no file had the name before Open
  bool rows_ = false;
  std::chrono::steady_clock::time_point synced_;
};
