// Division of a 15-bit generator output by a bound from 1 to 100 through a multiply and a shift:
// the fast run divides by the same few bounds a hundred thousand times.
#pragma once

#include <cstdint>

struct SmallDivisor {
  std::uint32_t n;
  std::uint64_t magic;  // floor(2^32 / n) + 1, exact for every dividend below 2^16
  std::uint32_t limit;  // RandomBelow(n) redraws outputs from here: (32767 div n) * n

  explicit constexpr SmallDivisor(std::uint32_t bound)
      : n(bound), magic((std::uint64_t{1} << 32) / bound + 1), limit((32767 / bound) * bound) {}

  constexpr std::uint32_t Quotient(std::uint32_t r) const {
    return static_cast<std::uint32_t>((r * magic) >> 32);
  }
  constexpr std::uint32_t Remainder(std::uint32_t r) const { return r - Quotient(r) * n; }
};
