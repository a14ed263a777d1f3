// Breeding's SSE2 build: two byte picks a child in plain scalar code, then the sum 8 genomes a
// vector. Every target compiles it; WebAssembly takes it through emscripten's SSE2 header.
#include "sim/fast/breed.h"

#include <emmintrin.h>

namespace {

// Keeps GCC's vectorizer off a loop that is fastest as plain scalar code (clang leaves it be).
#if defined(__GNUC__) && !defined(__clang__)
#define TARNWICK_SCALAR __attribute__((optimize("no-tree-vectorize")))
#else
#define TARNWICK_SCALAR
#endif

// Genes 0-7 from the first parent, 8-15 from the second, then the flips. GCC's vectorizer would
// pack pairs of children, slower, so it is kept out.
TARNWICK_SCALAR void BreedChildren(const ChildDraws& draws, int from, const std::uint16_t* sorted,
                                   std::uint16_t* children) {
  const std::uint8_t* first = draws.first + from;
  const std::uint8_t* second = draws.second + from;
  const std::uint16_t* flips = draws.flips + from;
#pragma GCC unroll 4
  for (int i = 0; i < populationSize; ++i) {
    const std::uint32_t crossed = (sorted[first[i]] & 0x00FFu) | (sorted[second[i]] & 0xFF00u);
    children[i] = static_cast<std::uint16_t>(crossed ^ flips[i]);
  }
}

// The sum of a generation's weight sums, 8 genomes a step: each taken less 2^15 as a signed word,
// so that pairs of them add up in 32 bits.
std::int32_t SumOfGenomes(const std::uint16_t* genomes) {
  constexpr int vectors = populationSize / 8;
  const __m128i bias = _mm_set1_epi16(static_cast<std::int16_t>(0x8000));
  __m128i sums = _mm_setzero_si128();
  for (int v = 0; v < vectors; ++v) {
    const __m128i words = _mm_loadu_si128(reinterpret_cast<const __m128i*>(genomes + 8 * v));
    sums = _mm_add_epi32(sums, _mm_madd_epi16(_mm_xor_si128(words, bias), _mm_set1_epi16(1)));
  }
  alignas(16) std::int32_t lanes[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(lanes), sums);
  std::int32_t sum = lanes[0] + lanes[1] + lanes[2] + lanes[3] + vectors * 8 * 32768;
  for (int i = vectors * 8; i < populationSize; ++i) {
    sum += genomes[i];
  }
  return sum;
}

}  // namespace

std::int32_t BreedSse2(const ChildDraws& draws, int from, std::int32_t, const std::uint16_t* sorted,
                       std::uint16_t* children) {
  BreedChildren(draws, from, sorted, children);
  return SumOfGenomes(children);
}
