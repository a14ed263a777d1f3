// CSV and JSON text of one run, built in memory so that a failed run prints nothing.
#include "experiment/series_output.h"

#include <bit>
#include <cstdio>

std::string FormatReal(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return text;
}

std::string FormatBits(float value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(std::bit_cast<std::uint32_t>(value)));
  return text;
}

std::string SeriesCsv(const SeriesRun& run) {
  std::string out = "generation,load,bits\n";
  for (std::size_t g = 0; g < run.series.size(); ++g) {
    out += std::to_string(g) + "," + FormatReal(run.series[g]) + "," + FormatBits(run.series[g]) + "\n";
  }
  return out;
}

// The rate text needs no escaping: the rule accepts only digits and a point.
std::string SeriesJson(const SeriesRun& run) {
  std::string out = "{\n";
  out += "  \"rate_text\": \"" + run.rateText + "\",\n";
  out += "  \"rate\": " + FormatReal(run.rate) + ",\n";
  out += "  \"rate_bits\": \"" + FormatBits(run.rate) + "\",\n";
  out += "  \"mutation_percent\": " + std::to_string(run.mutationPercent) + ",\n";
  out += "  \"seed\": " + std::to_string(run.seed) + ",\n";
  out += "  \"cull\": " + std::to_string(run.cull) + ",\n";
  out += "  \"crossover\": " + std::to_string(run.crossover) + ",\n";
  out += "  \"series\": [\n";
  for (std::size_t g = 0; g < run.series.size(); ++g) {
    out += "    {\"generation\": " + std::to_string(g) + ", \"load\": " + FormatReal(run.series[g]) +
           ", \"bits\": \"" + FormatBits(run.series[g]) + "\"}";
    out += g + 1 < run.series.size() ? ",\n" : "\n";
  }
  out += "  ]\n}\n";
  return out;
}
