// Division of a 15-bit generator output by a small bound through a multiply and a shift: the fast
// run divides by the same few bounds a hundred thousand times. fast_limits.h checks that every
// bound a run takes divides exactly.
#pragma once

#include <cstdint>

#include "sim/model_sizes.h"
#include "sim/random_state.h"

struct SmallDivisor {
  std::uint32_t n;
  std::uint64_t magic;  // floor(2^32 / n) + 1, exact for every dividend below 2^16
  std::uint32_t limit;  // RandomBelow(n) redraws outputs from here: (lcgOutputMax div n) * n

  explicit constexpr SmallDivisor(std::uint32_t bound)
      : n(bound), magic((std::uint64_t{1} << 32) / bound + 1), limit((lcgOutputMax / bound) * bound) {}

  constexpr std::uint32_t Quotient(std::uint32_t r) const {
    return static_cast<std::uint32_t>((r * magic) >> 32);
  }
  constexpr std::uint32_t Remainder(std::uint32_t r) const { return r - Quotient(r) * n; }
};

// The same division in 16-bit vector lanes, which multiply only by a 16-bit magic and keep the
// high half: q = ((r * magic) >> 16) >> shift. magic = ceil(2^(16 + shift) / n) is exact for every
// r below 2^15 when (magic * n - 2^(16 + shift)) * lcgOutputMax < 2^(16 + shift). A bound of 1 has no
// such magic; its remainders are all 0, which keep = 0 gives.
struct WordDivisor {
  std::uint16_t n = 1;
  std::uint16_t magic = 0;
  std::uint16_t shift = 0;
  std::uint16_t keep = 0;  // the remainder is ANDed with this

  explicit constexpr WordDivisor(std::uint32_t bound) : n(static_cast<std::uint16_t>(bound)) {
    for (int s = 15; s >= 0 && bound > 1; --s) {
      const std::uint64_t power = std::uint64_t{1} << (16 + s);
      const std::uint64_t m = (power + bound - 1) / bound;
      if (m <= 0xFFFF && (m * bound - power) * lcgOutputMax < power) {
        magic = static_cast<std::uint16_t>(m);
        shift = static_cast<std::uint16_t>(s);
        keep = 0xFFFF;
        return;
      }
    }
  }

  constexpr std::uint32_t Remainder(std::uint32_t r) const {
    const std::uint32_t quotient = ((r * magic) >> 16) >> shift;
    return (r - quotient * n) & keep;
  }
};

// Gene flips and crossover decisions take every output modulo 100, one output at a time and in
// vector lanes.
inline constexpr SmallDivisor hundred{static_cast<std::uint32_t>(hundredPercent)};
inline constexpr WordDivisor hundredWords{hundred.n};
