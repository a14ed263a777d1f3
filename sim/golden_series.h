// The golden table: whole series as float bit patterns, recorded from the plain run for the rows
// of golden_rows.h (golden_series.inc, written by golden_record.h's text), for every test of a
// run's form to compare with.
#pragma once

#include <cstdint>
#include <iterator>

#include "sim/golden_rows.h"
#include "sim/model_sizes.h"

namespace golden_table {

struct GoldenSeries {
  std::uint16_t seed;
  std::int16_t cull, mutation, crossover;
  std::uint32_t bits[generationCount];
};

inline constexpr GoldenSeries kTable[] = {
#include "sim/golden_series.inc"
};

constexpr bool RecordedForTheRows() {
  if (std::size(kTable) != std::size(kRows)) {
    return false;
  }
  for (std::size_t i = 0; i < std::size(kRows); ++i) {
    const GoldenSeries& recorded = kTable[i];
    const GoldenRow& row = kRows[i];
    if (recorded.seed != row.seed || recorded.cull != row.cull || recorded.mutation != row.mutation ||
        recorded.crossover != row.crossover) {
      return false;
    }
  }
  return true;
}
static_assert(RecordedForTheRows(), "golden_series.inc holds other rows: build tarnwick_golden_regen");

}  // namespace golden_table
