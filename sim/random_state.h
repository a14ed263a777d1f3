// Direct access to this thread's generator state, for the block generator of the fast simulation
// run and for tests that count steps. Ordinary callers use random.h.
#pragma once

#include <cstdint>

inline constexpr std::uint32_t lcgMultiplier = 214013;
inline constexpr std::uint32_t lcgIncrement = 2531011;

// One step of the generator; the arithmetic wraps modulo 2^32.
constexpr std::uint32_t LcgStep(std::uint32_t state) { return state * lcgMultiplier + lcgIncrement; }

// The largest output: outputs are 15 bits.
inline constexpr std::int16_t lcgOutputMax = 0x7FFF;

// The 15-bit output read from a state that has just been stepped to: bit 31 never reaches it.
constexpr std::int16_t LcgOutput(std::uint32_t state) {
  return static_cast<std::int16_t>((state >> 16) & lcgOutputMax);
}

std::uint32_t RandomState();
void SetRandomState(std::uint32_t state);
