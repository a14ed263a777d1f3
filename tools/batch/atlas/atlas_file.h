// The atlas's CSV file, which must survive a long job's end at any moment: rows are written as the
// cells complete, in order, and synced to disk every few seconds, so that a resumed job finds every
// row that was written. One job writes a table at a time: a regular file is locked for the whole
// run, and one that is removed, replaced or changed by another writer meanwhile ends the job.
// Which rows to write is the caller's; reading a table back is atlas_resume.h's.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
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
  // of `cells` of `grid`, a torn last line is cut off, and the rows kept are counted in `kept` with their
  // means in `means`. A missing or empty file is resumed as a new one. False, with `error` naming
  // the path, for a file that cannot be written, belongs to other arguments, is another job's (its
  // lock is held), or is also the file of `picture`; nothing in the file has changed then.
  bool Open(const std::string& path, const std::string& header, bool resume, const AtlasGrid& grid,
            CellSpan cells, const std::optional<std::string>& picture, std::int64_t& kept,
            std::vector<float>& means, std::string& error);
  // Why the table could not be locked where the file system keeps no locks; empty otherwise.
  const std::string& Unlocked() const { return unlocked_; }
  // Writes `rows` whole, and syncs them when the last sync is a few seconds old.
  bool Append(const std::string& rows, std::string& error);
  // Syncs what is written and closes the file.
  bool Close(std::string& error);

 private:
  bool Sync(std::string& error);
  bool Lock(std::string& error);
  // The path still names the file written, at the size written; always true for a device or a pipe.
  bool StillNamed(std::string& error) const;

  std::string path_;
  int fd_ = -1;
  bool made_ = false;  // no file had the name before Open
  bool rows_ = false;
  bool regular_ = false;
  dev_t device_ = 0;
  ino_t inode_ = 0;
  std::int64_t end_ = 0;  // the bytes written, header included
  std::string unlocked_;
  std::chrono::steady_clock::time_point synced_;
};
