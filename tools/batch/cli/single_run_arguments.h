// The flags that the single-run commands (series, plot) share beyond arguments.h: the rate, one
// seed and the model's cull and crossover. The rate each reads its own way: series answers a
// refused rate with the program's own words alone.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "tools/batch/cli/arguments.h"

// The flags of every single-run command; each adds its own to them (FlagsWith).
inline constexpr std::array<KnownFlag, 5> kSingleRunFlags{
    {{"--rate", true}, {"--seed", true}, {"--cull", true}, {"--crossover", true}, {"--help", false}}};

struct SingleRun {
  std::uint16_t seed;
  std::int16_t cull;
  std::int16_t crossover;
};

// --seed (required, 0 to 65535), then --cull and --crossover with the program's values by default.
bool TakeSingleRun(const FlagValues& values, SingleRun& out, std::string& error);
