// Which seeds a many-run computation runs: the engine's input, which the command line reads
// (batch_arguments.h).
#pragma once

#include <cstdint>

inline constexpr std::int32_t kSeedCount = 65536;  // every seed the program's clock can give

struct SeedRange {
  std::uint16_t first = 0;
  std::int32_t count = kSeedCount;
};
