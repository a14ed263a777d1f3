// The runs the golden table records: seed, cull, mutation and crossover of each row. The table
// itself (golden_series.inc) is written from these by tarnwick-golden (target
// tarnwick_golden_regen); golden_series.h refuses to compile a table recorded for other rows.
#pragma once

#include <cstdint>

namespace golden_table {

struct GoldenRow {
  std::uint16_t seed;
  std::int16_t cull, mutation, crossover;
};

inline constexpr GoldenRow kRows[] = {
    // The experiment's cull and crossover at low, middle, high and near-total mutation, for
    // seeds at both ends of the 16-bit range and between.
    {1, 20, 1, 100},
    {1, 20, 10, 100},
    {1, 20, 37, 100},
    {1, 20, 99, 100},
    {2, 20, 1, 100},
    {2, 20, 10, 100},
    {2, 20, 37, 100},
    {2, 20, 99, 100},
    {777, 20, 1, 100},
    {777, 20, 10, 100},
    {777, 20, 37, 100},
    {777, 20, 99, 100},
    {40000, 20, 1, 100},
    {40000, 20, 10, 100},
    {40000, 20, 37, 100},
    {40000, 20, 99, 100},
    {65535, 20, 1, 100},
    {65535, 20, 10, 100},
    {65535, 20, 37, 100},
    {65535, 20, 99, 100},
    // The other paths of a run: no cull and no crossing, a crossover decision drawn, the largest
    // cull, percentages past both ends.
    {5, 0, 10, 0},
    {6, 50, 3, 37},
    {7, 99, 20, 100},
    {8, 20, 50, -3},
    {9, 1, 64, 101},
};

}  // namespace golden_table
