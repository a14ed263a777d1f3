// The golden table: whole series as float bit patterns, recorded once from the plain run
// (golden_series.inc), for every test of a run's form to compare with.
#pragma once

#include <cstdint>

namespace golden_table {

struct GoldenSeries {
  std::uint16_t seed;
  std::int16_t cull, mutation, crossover;
  std::uint32_t bits[100];
};

inline constexpr GoldenSeries kTable[] = {
#include "sim/golden_series.inc"
};

}  // namespace golden_table
