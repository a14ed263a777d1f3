// What the vector builds of breeding share: children in blocks of 16, their parents picked by byte
// shuffles from tables of 16 sorted parents each.
#pragma once

#include <emmintrin.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "sim/fast/breed.h"

namespace breed_blocks {

inline constexpr int tableValues = 16;  // what one byte shuffle picks from
inline constexpr int blockChildren = 16;
inline constexpr int blocks = (populationSize + blockChildren - 1) / blockChildren;
// The last block ends at the population's end, overlapping the one before; it counts towards the
// sum only in its lanes past that one.
inline constexpr int lastBlock = populationSize - blockChildren;
inline constexpr int lastBlockNew = populationSize - (blocks - 1) * blockChildren;
inline constexpr int maxTables = (populationSize + tableValues - 1) / tableValues;
static_assert(populationSize >= blockChildren, "the last block reads 16 children ending at the last");
static_assert(sortedCapacity >= populationSize - 1 + tableValues, "the tables read 16 values a table");

// The tables the parents past the culled fill: a build's breeding is made for each count.
constexpr int TablesFor(std::int32_t cullCount) {
  return (populationSize - cullCount + tableValues - 1) / tableValues;
}

// A build's breedings, one for each table count: `made.template operator()<tables>()` gives each.
template <class Made, std::size_t... k>
constexpr std::array<BreedFunction, sizeof...(k)> BreedByTables(Made made, std::index_sequence<k...>) {
  return {made.template operator()<static_cast<int>(k) + 1>()...};
}

// Breeds with the build's breeding made for the tables the cull leaves.
template <class Made>
std::int32_t BreedWithTables(Made, const ChildDraws& draws, int from, std::int32_t cullCount,
                             const std::uint16_t* sorted, std::uint16_t* children) {
  static constexpr std::array<BreedFunction, maxTables> byTables =
      BreedByTables(Made{}, std::make_index_sequence<maxTables>());
  return byTables[TablesFor(cullCount) - 1](draws, from, cullCount, sorted, children);
}

// The genomes' sum from four 32-bit lanes of sums of genomes less 2^15.
inline std::int32_t GenomeSum(__m128i sums) {
  sums = _mm_add_epi32(sums, _mm_shuffle_epi32(sums, 0x4E));
  sums = _mm_add_epi32(sums, _mm_shuffle_epi32(sums, 0xB1));
  return _mm_cvtsi128_si32(sums) + populationSize * 32768;
}

}  // namespace breed_blocks
