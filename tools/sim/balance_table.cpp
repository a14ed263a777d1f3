// Each percentage's runs are split into parts, so that the threads stay busy to the end; the parts
// fill one pool of late loads in seed order, and whichever thread finishes the last part takes the
// mean and the two percentiles. At most kPoolsAtOnce pools exist at a time, so memory is the same
// at any thread count: a part of a percentage without a pool waits for one to be given back.
#include "tools/sim/balance_table.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "tools/sim/batch_output.h"
#include "tools/sim/load_statistics.h"
#include "tools/sim/parallel_for.h"
#include "tools/sim/progress_bar.h"
#include "tools/sim/seed_runs.h"

namespace {

// Two pools: one being summarised or drained while the other fills. 26 MB each at most (every
// seed, every generation).
constexpr std::int32_t kPoolsAtOnce = 2;
constexpr std::int32_t kProgressEvery = 128;

// Enough parts that one percentage holds work for every thread, so the threads stay busy while the
// other pool drains; at least 4, at most one per seed.
std::int32_t PartsPerPercentage(const BatchArguments& batch) {
  const std::int32_t parts = std::max(4, (batch.threads + kPoolsAtOnce - 2) / (kPoolsAtOnce - 1));
  return std::min(parts, batch.seeds.count);
}

// Pools handed back are handed out again, so that memory stays at the few pools in use at once
// however the allocator treats blocks freed on other threads.
class Pools {
 public:
  // Waits while kPoolsAtOnce are out. The parts are claimed in order, so those of a percentage
  // that holds a pool never wait here, and a pool always comes back, unless the work stops: then
  // false, at once.
  bool Take(std::size_t size, std::vector<float>& pool) {
    {
      std::unique_lock lock(mutex_);
      returned_.wait(lock, [&] { return out_ < kPoolsAtOnce || stopped_; });
      if (stopped_) return false;
      ++out_;
      if (!free_.empty()) {
        pool = std::move(free_.back());
        free_.pop_back();
      }
    }
    try {
      pool.resize(size);
    } catch (...) {
      Give(std::move(pool));
      throw;
    }
    return true;
  }
  // A part failed (memory ran out): the parts after it will not run, so no pool may be waited for.
  void Stop() {
    {
      std::lock_guard lock(mutex_);
      stopped_ = true;
    }
    returned_.notify_all();
  }
  void Give(std::vector<float>&& pool) {
    {
      std::lock_guard lock(mutex_);
      --out_;
      free_.push_back(std::move(pool));
    }
    returned_.notify_one();
  }

 private:
  std::mutex mutex_;
  std::condition_variable returned_;
  std::int32_t out_ = 0;
  bool stopped_ = false;
  std::vector<std::vector<float>> free_;
};

class Percentage {
 public:
  Percentage(std::int16_t percent, const BatchArguments& batch, std::int16_t from, std::int32_t parts,
             Pools& pools)
      : percent_(percent), batch_(batch), from_(from), parts_(parts), pools_(pools), partsLeft_(parts) {}

  // Runs the seeds of one part; the call that completes the pool summarises it into `row`.
  void RunPart(std::int32_t part, BalanceRow& row, ProgressBar* progress) {
    const std::size_t kept = Kept();
    // Taken by the first part to start and given back by the last: only the percentages in hand
    // hold a pool.
    std::call_once(taken_, [&] { held_ = pools_.Take(static_cast<std::size_t>(batch_.seeds.count) * kept, pool_); });
    if (!held_) return;
    const std::int32_t begin = static_cast<std::int32_t>(std::int64_t{batch_.seeds.count} * part / parts_);
    const std::int32_t end = static_cast<std::int32_t>(std::int64_t{batch_.seeds.count} * (part + 1) / parts_);
    LoadSeries series{};
    for (std::int32_t i = begin; i < end; ++i) {
      RunSeed({percent_, batch_.cull, batch_.crossover}, static_cast<std::uint16_t>(batch_.seeds.first + i),
              series);
      std::copy(series.begin() + from_, series.end(), pool_.begin() + static_cast<std::ptrdiff_t>(i * kept));
      if (progress != nullptr && ((i + 1 - begin) % kProgressEvery == 0 || i + 1 == end)) {
        progress->Advance((i - begin) % kProgressEvery + 1);
      }
    }
    // The last part sees the others' loads: their writes come before their count goes down.
    if (partsLeft_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      constexpr std::array<double, 2> qs{0.05, 0.95};
      std::array<double, qs.size()> band{};
      Percentiles(pool_, qs, band);
      row = BalanceRow{percent_, Mean(pool_), band[0], band[1]};
      pools_.Give(std::move(pool_));
    }
  }

 private:
  std::size_t Kept() const { return static_cast<std::size_t>(100 - from_); }

  std::int16_t percent_;
  const BatchArguments& batch_;
  std::int16_t from_;
  std::int32_t parts_;
  Pools& pools_;
  std::once_flag taken_;
  bool held_ = false;
  std::vector<float> pool_;
  std::atomic<std::int32_t> partsLeft_;
};

}  // namespace

BalanceTable ComputeBalance(const BatchArguments& batch, std::int16_t fromGeneration, ProgressBar* progress) {
  BalanceTable table{};
  Pools pools;
  const std::int32_t parts = PartsPerPercentage(batch);
  std::vector<std::unique_ptr<Percentage>> percentages;
  for (std::size_t p = 0; p < table.size(); ++p) {
    percentages.push_back(
        std::make_unique<Percentage>(static_cast<std::int16_t>(p), batch, fromGeneration, parts, pools));
  }
  // Parts are claimed in order, percentage after percentage.
  ParallelFor(
      static_cast<std::int32_t>(table.size()) * parts, 1, batch.threads,
      [&](std::int32_t begin, std::int32_t end) {
        try {
          for (std::int32_t task = begin; task < end; ++task) {
            const auto p = static_cast<std::size_t>(task / parts);
            percentages[p]->RunPart(task % parts, table[p], progress);
          }
        } catch (...) {
          pools.Stop();
          throw;
        }
      },
      progress);
  return table;
}

std::string BalanceCsv(const BalanceTable& table) {
  std::string out = "mutation_percent,mean,p5,p95\n";
  for (const BalanceRow& row : table) {
    out += std::to_string(row.mutationPercent) + "," + FormatStatistic(row.mean) + "," +
           FormatStatistic(row.p5) + "," + FormatStatistic(row.p95) + "\n";
  }
  return out;
}

std::string BalanceJson(const BatchArguments& batch, std::int16_t fromGeneration, const BalanceTable& table) {
  std::string out = "{\n";
  out += BatchJsonFields(batch);
  out += "  \"from_generation\": " + std::to_string(fromGeneration) + ",\n";
  out += "  \"percentages\": [\n";
  for (std::size_t i = 0; i < table.size(); ++i) {
    const BalanceRow& row = table[i];
    out += "    {\"mutation_percent\": " + std::to_string(row.mutationPercent) +
           ", \"mean\": " + FormatStatistic(row.mean) + ", \"p5\": " + FormatStatistic(row.p5) +
           ", \"p95\": " + FormatStatistic(row.p95) + (i + 1 < table.size() ? "},\n" : "}\n");
  }
  out += "  ]\n}\n";
  return out;
}
