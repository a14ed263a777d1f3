// The arguments an experiment hands the simulation: the fixed cull and crossover, and the whole
// mutation percentage made from the stored rate. Platform-free, shared with the batch command.
#pragma once

#include <cstdint>

#include "sim/model_sizes.h"

inline constexpr std::int16_t kExperimentCullCount = 20;
inline constexpr std::int16_t kExperimentCrossoverPercent = hundredPercent;  // every child crossed

// The stored single-precision rate, not the typed decimal, times 100, truncated: the product of a
// float and 100.0 is exact in double, so this is floor(100 * rate) for every rate from 0 to 1, and
// a rate stored just below its hundredths (0.29 as 0.289999992) gives one less (28).
constexpr std::int16_t MutationPercent(float rate) {
  return static_cast<std::int16_t>(static_cast<double>(rate) * static_cast<double>(hundredPercent));
}
