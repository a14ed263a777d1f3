// Summarising the runs generation by generation, and the two text forms of the result.
#include "tools/batch/commands/sweep_table.h"

#include "experiment/series_output.h"
#include "tools/batch/cli/batch_output.h"
#include "tools/batch/engine/parallel_for.h"

namespace {

// Entry i names entry i of what Values returns. Both text forms pair them by position alone, so a
// column added or moved here must change there too, or figures land under the wrong name.
constexpr const char* kColumns[] = {"mean", "sd", "min", "p5", "p25", "median", "p75", "p95", "max"};

std::array<double, 9> Values(const LoadStatistics& s) {
  return {s.mean, s.sd, s.min, s.p5, s.p25, s.median, s.p75, s.p95, s.max};
}

}  // namespace

SweepTable SweepStatistics(const GenerationLoads& loads, std::int32_t threads) {
  SweepTable table{};
  // Chunks of 1 hand out one generation at a time, so no two threads write the same slot and no
  // lock is needed; the call returns only once its workers have ended, so the table is then whole.
  ParallelFor(static_cast<std::int32_t>(table.size()), 1, threads, [&](std::int32_t begin, std::int32_t end) {
    for (std::int32_t g = begin; g < end; ++g) {
      table[static_cast<std::size_t>(g)] = Summarise(loads[static_cast<std::size_t>(g)]);
    }
  });
  return table;
}

std::string SweepCsv(const SweepTable& table) {
  std::string out = "generation";
  for (const char* column : kColumns) out += std::string(",") + column;
  out += "\n";
  for (std::size_t g = 0; g < table.size(); ++g) {
    out += std::to_string(g);
    for (double value : Values(table[g])) out += "," + FormatStatistic(value);
    out += "\n";
  }
  return out;
}

std::string SweepJson(const SweepDescription& d, const SweepTable& table) {
  std::string out = "{\n";
  out += "  \"rate_text\": \"" + d.rateText + "\",\n";
  out += "  \"rate\": " + FormatReal(d.rate) + ",\n";
  out += "  \"rate_bits\": \"" + FormatBits(d.rate) + "\",\n";
  out += "  \"mutation_percent\": " + std::to_string(d.mutationPercent) + ",\n";
  // These fields must bring their own closing comma, since the next key follows directly.
  out += BatchJsonFields(d.batch);
  out += "  \"generations\": [\n";
  for (std::size_t g = 0; g < table.size(); ++g) {
    out += "    {\"generation\": " + std::to_string(g);
    const auto values = Values(table[g]);
    for (std::size_t c = 0; c < values.size(); ++c) {
      out += std::string(", \"") + kColumns[c] + "\": " + FormatStatistic(values[c]);
    }
    // JSON allows no trailing comma: of 100 generations, g = 99 tests 100 < 100 and closes without
    // one.
    out += g + 1 < table.size() ? "},\n" : "}\n";
  }
  out += "  ]\n}\n";
  return out;
}
