// Breeding one generation in the fast run: each child is the low byte of its first parent and the
// high byte of its second, from the sorted parents, then its flips; the builds also return the sum
// of the children's weight sums, which the next generation's load needs.
#pragma once

#include <cstdint>

#include "sim/fast/child_draws.h"
#include "sim/simulation.h"

// The sorted parents' buffer: the vector builds read whole 16-value blocks from the first parent
// position on, so it holds this many values, those past the population never picked.
inline constexpr int sortedCapacity = populationSize + 16;

// Breeds the children of draws from `from` on out of `sorted` (sortedCapacity values, the first
// populationSize in ascending order) into `children` (populationSize values) and returns the sum
// of their genomes.
using BreedFunction = std::int32_t (*)(const ChildDraws& draws, int from, std::int32_t cullCount,
                                       const std::uint16_t* sorted, std::uint16_t* children);

std::int32_t BreedSse2(const ChildDraws& draws, int from, std::int32_t cullCount, const std::uint16_t* sorted,
                       std::uint16_t* children);
// In 128-bit vectors with byte shuffles: the WebAssembly build's; on x86 only where SSE4.1 is.
std::int32_t BreedSse41(const ChildDraws& draws, int from, std::int32_t cullCount,
                        const std::uint16_t* sorted, std::uint16_t* children);
// Only on a processor with AVX2.
std::int32_t BreedAvx2(const ChildDraws& draws, int from, std::int32_t cullCount, const std::uint16_t* sorted,
                       std::uint16_t* children);
