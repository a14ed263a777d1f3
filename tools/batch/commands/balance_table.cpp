// The balance is one row of cells of the atlas: the program's cull and crossover, every
// percentage; cells_engine.h runs them.
#include "tools/batch/commands/balance_table.h"

#include <chrono>

#include "tools/batch/cli/batch_output.h"
#include "tools/batch/engine/cells_engine.h"
#include "tools/batch/engine/progress_bar.h"

// Fills the balance table by handing one cell for each percentage to the engine and collecting
// them as they finish, then turns a table into CSV or JSON. A cell's id is its percentage and also
// its row, so the order in which cells finish does not show in the result.
BalanceTable ComputeBalance(const BatchArguments& batch, std::int16_t fromGeneration, ProgressBar* progress) {
  BalanceTable table{};
  CellsEngine cells(batch.seeds, fromGeneration, batch.threads, progress);
  // Every percentage at once: the threads take their parts in order, so only the few in hand hold
  // a pool.
  for (std::size_t p = 0; p < table.size(); ++p) {
    cells.Add(static_cast<std::int64_t>(p), {static_cast<std::int16_t>(p), batch.cull, batch.crossover});
  }
  // Counting from now means the first Show comes a full interval after the start.
  auto shown = std::chrono::steady_clock::now();
  while (cells.InHand() > 0) {
    for (const FinishedCell& cell : cells.Wait(kProgressInterval)) {
      const auto p = static_cast<std::int16_t>(cell.id);
      table[static_cast<std::size_t>(p)] =
          BalanceRow{p, cell.statistics.mean, cell.statistics.p5, cell.statistics.p95};
    }
    // The clock is checked apart from the wait, so cells finishing in quick succession do not
    // redraw the bar each time.
    if (progress != nullptr && std::chrono::steady_clock::now() - shown >= kProgressInterval) {
      progress->Show();
      shown = std::chrono::steady_clock::now();
    }
  }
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

// The shared batch fields come first and must end with a comma, because "from_generation" follows
// them directly.
std::string BalanceJson(const BatchArguments& batch, std::int16_t fromGeneration, const BalanceTable& table) {
  std::string out = "{\n";
  out += BatchJsonFields(batch);
  out += "  \"from_generation\": " + std::to_string(fromGeneration) + ",\n";
  out += "  \"percentages\": [\n";
  for (std::size_t i = 0; i < table.size(); ++i) {
    const BalanceRow& row = table[i];
    // JSON allows no comma after the last element: row 99 ends in "},", row 100 in "}".
    out += "    {\"mutation_percent\": " + std::to_string(row.mutationPercent) +
           ", \"mean\": " + FormatStatistic(row.mean) + ", \"p5\": " + FormatStatistic(row.p5) +
           ", \"p95\": " + FormatStatistic(row.p95) + (i + 1 < table.size() ? "},\n" : "}\n");
  }
  out += "  ]\n}\n";
  return out;
}
