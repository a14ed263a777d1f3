// Feeds the engine as it asks and files each finished cell in its place.
#include "tools/batch/engine/run_cells.h"

#include <chrono>

#include "tools/batch/engine/progress_bar.h"

std::vector<CellStatistics> RunCells(std::int64_t count,
                                     const std::function<ModelSettings(std::int64_t)>& cellAt,
                                     SeedRange seeds, std::int16_t fromGeneration, std::int32_t threads,
                                     ProgressBar* progress) {
  std::vector<CellStatistics> statistics(static_cast<std::size_t>(count));
  CellsEngine cells(seeds, fromGeneration, threads, progress);
  std::int64_t next = 0;
  std::int64_t finished = 0;
  auto shown = std::chrono::steady_clock::now();
  // The loop runs on cells returned, not cells handed over, so those still in the engine after the
  // last Add are collected too. A count of 0 skips it and returns an empty vector.
  while (finished < count) {
    for (std::int32_t n = cells.Wanted(); n > 0 && next < count; --n, ++next) cells.Add(next, cellAt(next));
    for (const FinishedCell& cell : cells.Wait(kProgressInterval)) {
      // Filing by id keeps cell order whatever order the cells finish in.
      statistics[static_cast<std::size_t>(cell.id)] = cell.statistics;
      ++finished;
    }
    // Wait may return sooner than the interval, so the clock decides when to redraw.
    if (progress != nullptr && std::chrono::steady_clock::now() - shown >= kProgressInterval) {
      progress->Show();
      shown = std::chrono::steady_clock::now();
    }
  }
  return statistics;
}
