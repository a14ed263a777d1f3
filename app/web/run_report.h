// What the page shows beside the window after each Plot: the run's seed, rate and mutation
// percentage, the line of tarnwick-sim that reproduces it and its series as that command's CSV.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "sim/load_series.h"

struct RunReport {
  std::uint16_t seed = 0;
  float rate = 0;
  std::int16_t mutationPercent = 0;
  std::string rateText;  // the shortest text the rate rule reads back to `rate`
  std::string command;   // tarnwick-sim series --rate TEXT --seed N
  std::string csv;       // exactly what that command prints
};

// The shortest text of at most 8 characters that the rate rule stores as `rate`; nothing when
// there is none (a rate the rule never gives).
std::optional<std::string> RateText(float rate);
RunReport MakeRunReport(std::uint16_t seed, float rate, const LoadSeries& series);
