// The two forms of one run's output: CSV for spreadsheets and pandas, JSON with the arguments.
// The run itself is the caller's: tarnwick-sim series (tools/batch/commands/series_command.cpp) and the
// page's run report (app/web/run_report.cpp).
#pragma once

#include <cstdint>
#include <string>

#include "sim/load_series.h"

struct SeriesRun {
  std::string rateText;  // as given, accepted by the rate rule
  float rate;            // as stored
  std::int16_t mutationPercent;
  std::uint16_t seed;
  std::int16_t cull;
  std::int16_t crossover;
  LoadSeries series;
};

// "%.9g": nine significant digits name a float exactly, so the text reads back to the same bits.
std::string FormatReal(float value);
// "0x" and the single-precision bit pattern in 8 upper-case hex digits.
std::string FormatBits(float value);

// The header "generation,load,bits" and 100 lines "g,LOAD,0xBITS", nothing else.
std::string SeriesCsv(const SeriesRun& run);
std::string SeriesJson(const SeriesRun& run);
