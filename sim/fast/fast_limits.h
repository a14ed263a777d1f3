// What the fast form of the run assumes of the model's sizes (sim/model_sizes.h), each written
// where the compiler checks it: a size that breaks one stops the build here, and the comment names
// the code to change with it. The plain run (simulation.cpp) assumes none of them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "sim/fast/fast_division.h"
#include "sim/model_sizes.h"
#include "sim/random_state.h"

namespace fast_limits {

// Genomes are 16-bit values, gene j bit j: a child is the low byte of its first parent and the high
// byte of its second (BreedChildren in fast_run.cpp), its flips a 16-bit mask (ChildDraws::flips),
// and the module state is written back 8 genes a vector (StoreModuleState). The crossed producer
// lays out its 16 mutation draws by hand (DrawCrossed: output 2, outputs k and k + 7, output 17); the
// walk over the stream marks reads a child's 16 flip marks as one 16-byte mask (ReadChildren).
static_assert(geneCount == 16, "genomes are 16-bit values split at the byte: see the comment above");

// Parent positions are bytes (ChildDraws::first and second, StreamMarks::Parents).
static_assert(populationSize - 1 <= std::numeric_limits<std::uint8_t>::max(),
              "parent positions are stored in bytes");

// The genome sort (genome_sort_network.h) is a network over 128 lanes, two blocks of 64, the
// lanes past the population padded. It reads the population's tail as one vector that ends at its
// end, at least AVX2's 16 lanes, and stores the last part-filled group of 8 in fours.
inline constexpr int sortLanes = 128;
static_assert(populationSize <= sortLanes, "the sorting network holds 128 genomes");
static_assert(populationSize >= 16, "the sort reads the population's last 16 genomes as one vector");
static_assert(populationSize % 4 == 0, "the sort stores its last group in fours");

// A child's outputs when none is redrawn: two parents and one mutation draw a gene when every child
// is crossed (the crossed producer's lanes step exactly this many), one more for a crossover
// decision (the stream marks' `takes`, and the walk over them).
inline constexpr int crossedChildOutputs = 2 + geneCount;
inline constexpr int longestChildOutputs = crossedChildOutputs + 1;
// A child with an output that may be redrawn is read from one 64-bit window of the marks at any
// bit offset (MarkedChild in stream_draws.cpp).
static_assert(longestChildOutputs <= 56, "a child's marks are read as one window of at most 56 bits");

// Every bound the run divides by: parents below populationSize - cullCount (1 to populationSize),
// decisions and flips below hundredPercent. Both divisions (fast_division.h) must be exact for
// every 15-bit output: SmallDivisor's magic overshoots 2^32 / n, and that error times the largest
// output must stay below 2^32; WordDivisor must find a 16-bit magic for each bound past 1.
constexpr bool DividesExactly(std::uint32_t bound) {
  const SmallDivisor small(bound);
  const std::uint64_t error = small.magic * bound - (std::uint64_t{1} << 32);
  const bool smallExact = error * static_cast<std::uint64_t>(lcgOutputMax) < (std::uint64_t{1} << 32);
  const bool wordExact =
      bound <= std::numeric_limits<std::uint16_t>::max() && (bound == 1 || WordDivisor(bound).keep != 0);
  return smallExact && wordExact;
}
constexpr bool EveryBoundDividesExactly() {
  const int largest = std::max<int>(populationSize, hundredPercent);
  for (int bound = 1; bound <= largest; ++bound) {
    if (!DividesExactly(static_cast<std::uint32_t>(bound))) {
      return false;
    }
  }
  return true;
}
static_assert(EveryBoundDividesExactly(), "a bound of the run has no exact multiply-and-shift division");

}  // namespace fast_limits
