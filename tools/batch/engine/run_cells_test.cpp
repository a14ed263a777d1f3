// Cells run to the end: each entry is its own cell's pooled late loads summarised, in cell order,
// on any thread count; none is no work; and a stopped bar ends the engine early.
#include "tools/batch/engine/run_cells.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "tools/batch/engine/progress_bar.h"

namespace {

// A cell's statistics made the slow way: every seed's run, its loads from `from` on, pooled.
CellStatistics OneByOne(const ModelSettings& cell, SeedRange seeds, std::int16_t from) {
  std::vector<float> pool;
  for (std::int32_t i = 0; i < seeds.count; ++i) {
    LoadSeries series{};
    RunSeed(cell, static_cast<std::uint16_t>(seeds.first + i), series);
    pool.insert(pool.end(), series.begin() + from, series.end());
  }
  return SummariseCell(pool);
}

TEST(RunCells, EachEntryIsItsCellInOrder) {
  const std::vector<ModelSettings> cells{
      {0, 20, 100}, {37, 0, 37}, {100, 99, 0}, {5, 50, 100}, {28, 20, 100}};
  const SeedRange seeds{1000, 24};
  for (std::int32_t threads : {1, 4}) {
    ProgressBar bar(nullptr, seeds.count * static_cast<std::int64_t>(cells.size()));
    const std::vector<CellStatistics> got = RunCells(
        static_cast<std::int64_t>(cells.size()),
        [&](std::int64_t i) { return cells[static_cast<std::size_t>(i)]; }, seeds, 60, threads, &bar);
    ASSERT_EQ(got.size(), cells.size());
    EXPECT_EQ(bar.Done(), seeds.count * static_cast<std::int64_t>(cells.size()));
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const CellStatistics want = OneByOne(cells[i], seeds, 60);
      EXPECT_EQ(got[i].mean, want.mean) << i << " on " << threads;
      EXPECT_EQ(got[i].p5, want.p5) << i;
      EXPECT_EQ(got[i].p95, want.p95) << i;
      EXPECT_EQ(got[i].median, want.median) << i;
      EXPECT_EQ(got[i].sd, want.sd) << i;
    }
  }
  EXPECT_TRUE(RunCells(
                  0, [](std::int64_t) { return ModelSettings{}; }, seeds, 50, 2, nullptr)
                  .empty());
}

TEST(RunCells, AStoppedBarEndsItEarly) {
  // A hundred cells of every seed: minutes of work, stopped after a few hundred runs.
  ProgressBar bar(nullptr, std::int64_t{kSeedCount} * 100);
  std::thread stopper([&] {
    while (bar.Done() < 256) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    bar.Stop();
  });
  EXPECT_THROW(RunCells(
                   100,
                   [](std::int64_t i) {
                     return ModelSettings{static_cast<std::int16_t>(i), 20, 100};
                   },
                   {}, 50, 4, &bar),
               StoppedEarly);
  stopper.join();
  EXPECT_LT(bar.Done(), kSeedCount);
}

}  // namespace
