// One percentage at a time per thread: its runs, seed after seed, leave only their late loads in
// one pool, which gives the mean and then, by selection, the two percentiles.
#include "tools/sim/balance_table.h"

#include <vector>

#include "tools/sim/batch_output.h"
#include "tools/sim/load_statistics.h"
#include "tools/sim/parallel_for.h"
#include "tools/sim/progress_bar.h"
#include "tools/sim/seed_runs.h"

namespace {

constexpr std::int32_t kProgressEvery = 128;

BalanceRow BalanceAt(std::int16_t percent, const BatchArguments& batch, std::int16_t from, ProgressBar* progress) {
  const auto kept = static_cast<std::size_t>(100 - from);
  std::vector<float> pool(static_cast<std::size_t>(batch.seeds.count) * kept);
  LoadSeries series{};
  for (std::int32_t i = 0; i < batch.seeds.count; ++i) {
    RunSeed({percent, batch.cull, batch.crossover}, static_cast<std::uint16_t>(batch.seeds.first + i), series);
    std::copy(series.begin() + from, series.end(), pool.begin() + static_cast<std::ptrdiff_t>(i * kept));
    if (progress != nullptr && ((i + 1) % kProgressEvery == 0 || i + 1 == batch.seeds.count)) {
      progress->Advance((i % kProgressEvery) + 1);
    }
  }
  BalanceRow row{percent, Mean(pool), 0.0, 0.0};
  row.p5 = SelectPercentile(pool, 0.05);
  row.p95 = SelectPercentile(pool, 0.95);
  return row;
}

}  // namespace

BalanceTable ComputeBalance(const BatchArguments& batch, std::int16_t fromGeneration, ProgressBar* progress) {
  BalanceTable table{};
  ParallelFor(
      static_cast<std::int32_t>(table.size()), 1, batch.threads,
      [&](std::int32_t begin, std::int32_t end) {
        for (std::int32_t p = begin; p < end; ++p) {
          table[static_cast<std::size_t>(p)] = BalanceAt(static_cast<std::int16_t>(p), batch, fromGeneration, progress);
        }
      },
      progress);
  return table;
}

std::string BalanceCsv(const BalanceTable& table) {
  std::string out = "mutation_percent,mean,p5,p95\n";
  for (const BalanceRow& row : table) {
    out += std::to_string(row.mutationPercent) + "," + FormatStatistic(row.mean) + "," + FormatStatistic(row.p5) +
           "," + FormatStatistic(row.p95) + "\n";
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
