// The flags that the many-run commands share beyond arguments.h: their common flag list, a range of
// seeds, a thread count, the model's cull and crossover, and the rate. What each command does with
// them is its own.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/batch/cli/arguments.h"
#include "tools/batch/engine/seed_range.h"

inline constexpr std::int32_t kMaxThreads = 1024;

// The flags of every many-run command; each adds its own to them (FlagsWith).
inline constexpr std::array<KnownFlag, 7> kBatchFlags{{{"--seeds", true},
                                                       {"--cull", true},
                                                       {"--crossover", true},
                                                       {"--threads", true},
                                                       {"--format", true},
                                                       {"--out", true},
                                                       {"--help", false}}};
inline constexpr std::array<std::string_view, 2> kTableFormats{"csv", "json"};

struct BatchArguments {
  SeedRange seeds;
  std::int16_t cull;
  std::int16_t crossover;
  std::int32_t threads;
};

// "A-B" with 0 <= A <= B <= 65535, or one seed "N"; every seed when the flag is absent.
bool TakeSeedRange(const FlagValues& values, std::string_view flag, SeedRange& out, std::string& error);

// --seeds, --cull, --crossover and --threads, with the program's cull and crossover and the
// processors this process may run on by default.
bool TakeBatchArguments(const FlagValues& values, BatchArguments& out, std::string& error);

// The rate as the rate field reads it; a refused text gives the field's own message.
bool TakeRate(const FlagValues& values, float& rate, std::string& error);
