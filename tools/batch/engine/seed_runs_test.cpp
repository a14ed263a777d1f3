// The runs by seed: the matrix of whole runs that a caller keeps (RunSeedRows) holds each seed's
// own run in its row, on any thread count, and so agrees with the runs by generation; and a
// stopped bar ends either form early, with StoppedEarly instead of a result.
#include "tools/batch/engine/seed_runs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tools/batch/engine/progress_bar.h"

namespace {

constexpr std::size_t kRow = 100;

TEST(RunSeedRows, EachRowIsItsSeedsRunOnAnyThreadCount) {
  // Cull 0 and 99, crossover 0, 37 and 100 take different paths through the model.
  const ModelSettings settings[] = {{10, 20, 100}, {37, 0, 37}, {100, 99, 0}};
  const SeedRange seeds{65500, 36};  // up to the last seed
  for (const ModelSettings& run : settings) {
    const GenerationLoads byGeneration = RunSeeds(run, seeds, 2, nullptr);
    for (std::int32_t threads : {1, 3, 64}) {
      std::vector<float> rows(static_cast<std::size_t>(seeds.count) * kRow, -1.0f);
      ProgressBar bar(nullptr, seeds.count);
      RunSeedRows(run, seeds, threads, rows, &bar);
      EXPECT_EQ(bar.Done(), seeds.count);
      for (std::int32_t i = 0; i < seeds.count; ++i) {
        LoadSeries alone{};
        RunSeed(run, static_cast<std::uint16_t>(seeds.first + i), alone);
        const float* row = rows.data() + static_cast<std::size_t>(i) * kRow;
        ASSERT_EQ(std::memcmp(row, alone.data(), sizeof alone), 0) << "seed " << seeds.first + i;
        for (std::size_t g = 0; g < kRow; ++g) {
          ASSERT_EQ(row[g], byGeneration[g][static_cast<std::size_t>(i)]) << i << " " << g;
        }
      }
    }
  }
}

TEST(RunSeedRows, RefusesABufferOfAnotherSize) {
  std::vector<float> rows(10 * kRow - 1);
  EXPECT_THROW(RunSeedRows({10, 20, 100}, {0, 10}, 1, rows, nullptr), std::invalid_argument);
}

TEST(RunSeeds, AStoppedBarEndsTheRunsEarly) {
  for (std::int32_t threads : {1, 4}) {
    // Every seed: long enough (seconds) that the stop comes well before the end.
    ProgressBar bar(nullptr, kSeedCount);
    std::thread stopper([&] {
      while (bar.Done() < 64) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      bar.Stop();
    });
    std::vector<float> rows(static_cast<std::size_t>(kSeedCount) * kRow);
    EXPECT_THROW(RunSeedRows({10, 20, 100}, {}, threads, rows, &bar), StoppedEarly) << threads;
    stopper.join();
    EXPECT_LT(bar.Done(), kSeedCount / 2) << threads;

    ProgressBar stopped(nullptr, kSeedCount);
    stopped.Stop();
    EXPECT_THROW(RunSeeds({10, 20, 100}, {}, threads, &stopped), StoppedEarly) << threads;
    EXPECT_LT(stopped.Done(), kSeedCount / 2) << threads;
  }
}

}  // namespace
