// What breeding draws for each child: its two parents and the genes that flip. These follow from
// the generator's stream and the run's arguments alone, never from the genomes, so the fast run
// draws every child of a run first and breeds the generations afterwards.
#pragma once

#include <cstdint>

#include "sim/fast/fast_division.h"
#include "sim/fast/fast_limits.h"
#include "sim/fast/stream_marks.h"
#include "sim/random_state.h"
#include "sim/simulation.h"

inline constexpr int runChildren = populationSize * generationCount;

// A run's children in breeding order. The producers may write a few records past the last child.
struct ChildDraws {
  static constexpr int capacity = runChildren + 32;
  alignas(32) std::uint8_t first[capacity];   // the first parent's position in the sorted population
  alignas(32) std::uint8_t second[capacity];  // the second's; equal to first when not crossed
  alignas(32) std::uint16_t flips[capacity];  // bit k set: gene k of the child flips
};

// The run's arguments as the draws need them.
struct DrawRules {
  SmallDivisor parents;  // populationSize - cullCount
  std::int32_t cullCount;
  std::int32_t mutationPercent;
  std::int32_t crossoverPercent;

  DrawRules(std::int16_t cull, std::int16_t mutation, std::int16_t crossover)
      : parents(static_cast<std::uint32_t>(populationSize - cull)),
        cullCount(cull),
        mutationPercent(mutation),
        crossoverPercent(crossover) {}
};

// RandomBelow on a generator state of the caller's.
inline std::uint32_t DrawBelow(std::uint32_t& state, const SmallDivisor& divisor) {
  std::uint32_t r;
  do {
    state = LcgStep(state);
    r = static_cast<std::uint32_t>(LcgOutput(state));
  } while (r >= divisor.limit);
  return divisor.Remainder(r);
}

// One child's draws in BreedGeneration's order, from a source whose Below(divisor) is RandomBelow
// and whose Flip() is a mutation draw's outcome.
template <class Source>
void DrawChildFrom(Source& source, const DrawRules& rules, ChildDraws& draws, int child) {
  bool crossed = true;
  if (rules.crossoverPercent < hundredPercent) {
    crossed = static_cast<std::int32_t>(source.Below(hundred)) < rules.crossoverPercent;
  }
  const auto first = static_cast<std::uint8_t>(rules.cullCount + source.Below(rules.parents));
  draws.first[child] = first;
  draws.second[child] =
      crossed ? static_cast<std::uint8_t>(rules.cullCount + source.Below(rules.parents)) : first;
  std::uint32_t flips = 0;
  for (int k = 0; k < geneCount; ++k) {
    flips |= static_cast<std::uint32_t>(source.Flip()) << k;
  }
  draws.flips[child] = static_cast<std::uint16_t>(flips);
}

// The plain form: one child's draws as BreedGeneration makes them, RandomBelow after RandomBelow,
// on a generator state of its own. Returns the state after the child's last output.
std::uint32_t DrawChildPlain(std::uint32_t state, const DrawRules& rules, ChildDraws& draws, int child);

// Draws children 0 to count - 1 from `state` (the state before the first output) and returns the
// state after the last output they consume.
using DrawChildrenFunction = std::uint32_t (*)(std::uint32_t state, const DrawRules& rules, int count,
                                               ChildDraws& draws);

std::uint32_t DrawChildrenPlain(std::uint32_t state, const DrawRules& rules, int count, ChildDraws& draws);
// When every child is crossed without a decision (crossoverPercent 100 or more), 8 or 16 children
// at a time, one per vector lane. The second only on a processor with AVX2.
std::uint32_t DrawCrossedChildrenSse2(std::uint32_t state, const DrawRules& rules, int count,
                                      ChildDraws& draws);
std::uint32_t DrawCrossedChildrenAvx2(std::uint32_t state, const DrawRules& rules, int count,
                                      ChildDraws& draws);
// The SSE2 shape with 32-bit state lanes (SSE4.1's multiply): the WebAssembly build's.
std::uint32_t DrawCrossedChildrenSse41(std::uint32_t state, const DrawRules& rules, int count,
                                       ChildDraws& draws);
// When a crossover decision is drawn (crossoverPercent below 100), from the stream's marks made by
// `make`.
std::uint32_t DrawChildrenFromMarks(MakeMarksFunction make, std::uint32_t state, const DrawRules& rules,
                                    int count, ChildDraws& draws);
