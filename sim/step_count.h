// Test helper: how many generator steps lead from one state to another, found by walking the
// stream.
#pragma once

#include <cstdint>

#include "sim/random_state.h"

// -1 when `to` is not reached within `limit` steps.
inline std::int64_t StepsBetween(std::uint32_t from, std::uint32_t to, std::int64_t limit) {
  for (std::int64_t steps = 0; steps <= limit; ++steps) {
    if (from == to) {
      return steps;
    }
    from = LcgStep(from);
  }
  return -1;
}
