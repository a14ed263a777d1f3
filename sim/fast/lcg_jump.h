// Jumping the generator ahead: k steps of x -> a x + c compose to x -> A_k x + C_k (mod 2^32),
// which lets many lanes make consecutive outputs at once.
#pragma once

#include <cstdint>

#include "sim/random_state.h"

struct LcgJump {
  std::uint32_t a = 1;
  std::uint32_t c = 0;

  constexpr std::uint32_t Apply(std::uint32_t state) const { return a * state + c; }
  // First this jump, then `next`.
  constexpr LcgJump Then(LcgJump next) const { return {next.a * a, next.a * c + next.c}; }
};

// The jump of `steps` single steps, by doubling.
constexpr LcgJump LcgJumpBy(std::uint64_t steps) {
  LcgJump result;
  LcgJump power{lcgMultiplier, lcgIncrement};
  while (steps != 0) {
    if (steps & 1) {
      result = result.Then(power);
    }
    power = power.Then(power);
    steps >>= 1;
  }
  return result;
}
