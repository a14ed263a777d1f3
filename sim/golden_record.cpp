// The golden table's text, laid out by hand (clang-format is kept off it) so that recording it
// again gives the same bytes.
#include "sim/golden_record.h"

#include <bit>
#include <cstdint>
#include <cstdio>

#include "sim/golden_rows.h"
#include "sim/load_series.h"
#include "sim/random.h"
#include "sim/simulation.h"

namespace golden_table {

namespace {

// Builds the table's text in memory by running the plain model once for each row and appending its
// loads as hexadecimal bit patterns, which keep every float exact.
constexpr int kBitsPerLine = 8;

// One piece must stay within 159 characters: snprintf returns the full length even when it
// truncates, and append copies that many.
template <class... Values>
void Append(std::string& text, const char* format, Values... values) {
  char line[160];
  const int length = std::snprintf(line, sizeof line, format, values...);
  text.append(line, static_cast<std::size_t>(length));
}

}  // namespace

std::string RecordedTable() {
  std::string text =
      "// Rows of the golden table: seed, cull, mutation, crossover, then the load of each generation\n"
      "// as float bits, from the plain run. Written by tarnwick-golden (target tarnwick_golden_regen)\n"
      "// for the rows of golden_rows.h: record it again rather than edit it.\n"
      "// clang-format off\n";
  for (const GoldenRow& row : kRows) {
    LoadSeries series{};
    // Seeding inside the loop keeps a row's series independent of the rows before it.
    SeedRandom(row.seed);
    RunSimulationPlain(series, row.cull, row.mutation, row.crossover);
    // The order of the values and braces is that of GoldenSeries, which is initialised from this
    // text.
    Append(text, "{%u, %d, %d, %d, {", static_cast<unsigned>(row.seed), row.cull, row.mutation,
           row.crossover);
    for (std::size_t g = 0; g < series.size(); ++g) {
      // With 100 loads this gives twelve lines of eight and one of four.
      const char* before = g % kBitsPerLine == 0 ? "\n    " : " ";
      const char* after = g + 1 < series.size() ? "," : "";
      Append(text, "%s0x%08X%s", before, static_cast<unsigned>(std::bit_cast<std::uint32_t>(series[g])),
             after);
    }
    text += "\n}},\n";
  }
  return text;
}

}  // namespace golden_table
