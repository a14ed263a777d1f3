// Each percentage's runs are split into a few parts, so that the threads stay busy to the end; the
// parts fill one pool of late loads in seed order, and whichever thread finishes the last part
// takes the mean and the two percentiles.
#include "tools/sim/balance_table.h"

#include <algorithm>
#include <array>
#include <atomic>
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

constexpr std::int32_t kPartsPerPercentage = 4;
constexpr std::int32_t kProgressEvery = 128;

// Pools handed back are handed out again, so that memory stays at the few pools in use at once
// however the allocator treats blocks freed on other threads.
class Pools {
 public:
  std::vector<float> Take(std::size_t size) {
    std::vector<float> pool;
    {
      std::lock_guard lock(mutex_);
      if (!free_.empty()) {
        pool = std::move(free_.back());
        free_.pop_back();
      }
    }
    pool.resize(size);
    return pool;
  }
  void Give(std::vector<float>&& pool) {
    std::lock_guard lock(mutex_);
    free_.push_back(std::move(pool));
  }

 private:
  std::mutex mutex_;
  std::vector<std::vector<float>> free_;
};

class Percentage {
 public:
  Percentage(std::int16_t percent, const BatchArguments& batch, std::int16_t from, Pools& pools)
      : percent_(percent), batch_(batch), from_(from), pools_(pools) {}

  // Runs the seeds of one part; the call that completes the pool summarises it into `row`.
  void RunPart(std::int32_t part, BalanceRow& row, ProgressBar* progress) {
    const std::size_t kept = Kept();
    // Taken by the first part to start and given back by the last: only the percentages in hand
    // hold a pool.
    std::call_once(taken_, [&] { pool_ = pools_.Take(static_cast<std::size_t>(batch_.seeds.count) * kept); });
    const std::int32_t begin = batch_.seeds.count * part / kPartsPerPercentage;
    const std::int32_t end = batch_.seeds.count * (part + 1) / kPartsPerPercentage;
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
  Pools& pools_;
  std::once_flag taken_;
  std::vector<float> pool_;
  std::atomic<std::int32_t> partsLeft_{kPartsPerPercentage};
};

}  // namespace

BalanceTable ComputeBalance(const BatchArguments& batch, std::int16_t fromGeneration, ProgressBar* progress) {
  BalanceTable table{};
  Pools pools;
  std::vector<std::unique_ptr<Percentage>> percentages;
  for (std::size_t p = 0; p < table.size(); ++p) {
    percentages.push_back(
        std::make_unique<Percentage>(static_cast<std::int16_t>(p), batch, fromGeneration, pools));
  }
  // Parts are claimed in order, percentage after percentage.
  ParallelFor(
      static_cast<std::int32_t>(table.size()) * kPartsPerPercentage, 1, batch.threads,
      [&](std::int32_t begin, std::int32_t end) {
        for (std::int32_t task = begin; task < end; ++task) {
          const auto p = static_cast<std::size_t>(task / kPartsPerPercentage);
          percentages[p]->RunPart(task % kPartsPerPercentage, table[p], progress);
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
