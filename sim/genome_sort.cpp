// A bitonic sorting network over 128 lanes, written once with the compiler's vector types and
// inlined whole into an SSE2 and an AVX2 build. Equal values are equal genomes, so the network's
// disregard for the order of equal records breeds the children the stable SortByFitness breeds.
#include "sim/genome_sort.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "sim/simulation.h"

#define TARNWICK_INLINE inline __attribute__((always_inline))

namespace {

// The network's two shapes. With AVX2, 8 vectors of 16 unsigned lanes. With SSE2 alone, 16 vectors
// of 8 signed lanes holding value - 32768 (SSE2 has only signed 16-bit minimum and maximum), and
// lane blends made with masks.
struct Wide {
  using Vector = std::uint16_t __attribute__((vector_size(32)));
  using Words = std::uint32_t __attribute__((vector_size(32)));
  using Quads = std::uint64_t __attribute__((vector_size(32)));
  static constexpr int lanes = 16;
  static constexpr std::uint16_t bias = 0;
};
struct Narrow {
  using Vector = std::int16_t __attribute__((vector_size(16)));
  using Words = std::uint32_t __attribute__((vector_size(16)));
  using Quads = std::uint64_t __attribute__((vector_size(16)));
  static constexpr int lanes = 8;
  static constexpr std::uint16_t bias = 0x8000;
};

constexpr int networkSize = 128;  // the population padded to a power of two
static_assert(networkSize >= populationSize);

// Lane i ^ j of v into lane i of partner, with shifts and 64-bit moves that every build has
// cheaply. Same-size vector casts only reinterpret the bits.
template <class Shape, int j>
TARNWICK_INLINE void Partner(const typename Shape::Vector& v, typename Shape::Vector& partner) {
  using Vector = typename Shape::Vector;
  using Words = typename Shape::Words;
  using Quads = typename Shape::Quads;
  if constexpr (j == 1) {
    const Words words = (Words)v;
    partner = (Vector)((words << 16) | (words >> 16));
  } else if constexpr (j == 2) {
    const Quads quads = (Quads)v;
    partner = (Vector)((quads << 32) | (quads >> 32));
  } else if constexpr (j == 4 && Shape::lanes == 8) {
    const Quads quads = (Quads)v;
    partner = (Vector)__builtin_shufflevector(quads, quads, 1, 0);
  } else if constexpr (j == 4) {
    const Quads quads = (Quads)v;
    partner = (Vector)__builtin_shufflevector(quads, quads, 1, 0, 3, 2);
  } else {
    static_assert(j == 8 && Shape::lanes == 16);
    const Quads quads = (Quads)v;
    partner = (Vector)__builtin_shufflevector(quads, quads, 2, 3, 0, 1);
  }
}

// Whether lane i of vector number `vector` keeps the smaller value of its pair (i, i ^ j): in the
// runs of length k being merged it does when it is the pair's lower lane, unless its run sorts
// descending (bit k of its index set).
constexpr bool KeepsLow(int k, int j, int lanes, int vector, int i) {
  return ((i & j) == 0) != (((vector * lanes + i) & k) != 0);
}

// One compare-exchange step of lanes i and i ^ j inside one vector.
template <class Shape, int k, int j, int vector, std::size_t... i>
TARNWICK_INLINE void ExchangeInVector(typename Shape::Vector& v, std::index_sequence<i...>) {
  using Vector = typename Shape::Vector;
  constexpr int lanes = Shape::lanes;
  Vector partner;
  Partner<Shape, j>(v, partner);
  const Vector low = v < partner ? v : partner;
  const Vector high = v < partner ? partner : v;
  if constexpr (lanes == 16) {
    // Lane i from low (index i) or from high (index i + 16).
    v = __builtin_shufflevector(
        low, high,
        (KeepsLow(k, j, lanes, vector, static_cast<int>(i)) ? static_cast<int>(i)
                                                            : static_cast<int>(i) + lanes)...);
  } else {
    const Vector keepsLow = {
        static_cast<std::int16_t>(KeepsLow(k, j, lanes, vector, static_cast<int>(i)) ? -1 : 0)...};
    v = (low & keepsLow) | (high & ~keepsLow);
  }
}

template <class Shape, int k, int j, std::size_t... vector>
TARNWICK_INLINE void ExchangeInVectors(typename Shape::Vector* v, std::index_sequence<vector...>) {
  (ExchangeInVector<Shape, k, j, static_cast<int>(vector)>(
       v[vector], std::make_index_sequence<Shape::lanes>()),
   ...);
}

// One compare-exchange step between whole vectors a and a + j / lanes.
template <class Shape, int k, int j, int a>
TARNWICK_INLINE void ExchangePair(typename Shape::Vector* v) {
  constexpr int step = j / Shape::lanes;
  if constexpr ((a & step) == 0) {
    const typename Shape::Vector low = v[a] < v[a + step] ? v[a] : v[a + step];
    const typename Shape::Vector high = v[a] < v[a + step] ? v[a + step] : v[a];
    if constexpr (((a * Shape::lanes) & k) != 0) {
      v[a] = high;
      v[a + step] = low;
    } else {
      v[a] = low;
      v[a + step] = high;
    }
  }
}

template <class Shape, int k, int j, std::size_t... a>
TARNWICK_INLINE void ExchangeAcrossVectors(typename Shape::Vector* v, std::index_sequence<a...>) {
  (ExchangePair<Shape, k, j, static_cast<int>(a)>(v), ...);
}

// Merges the bitonic runs of length k with steps j, j / 2, ..., 1.
template <class Shape, int k, int j>
TARNWICK_INLINE void Merge(typename Shape::Vector* v) {
  constexpr int vectors = networkSize / Shape::lanes;
  if constexpr (j >= Shape::lanes) {
    ExchangeAcrossVectors<Shape, k, j>(v, std::make_index_sequence<vectors>());
  } else {
    ExchangeInVectors<Shape, k, j>(v, std::make_index_sequence<vectors>());
  }
  if constexpr (j > 1) {
    Merge<Shape, k, j / 2>(v);
  }
}

template <class Shape, int k>
TARNWICK_INLINE void SortRuns(typename Shape::Vector* v) {
  Merge<Shape, k, k / 2>(v);
  if constexpr (k < networkSize) {
    SortRuns<Shape, k * 2>(v);
  }
}

template <class Shape>
TARNWICK_INLINE void NetworkSort(const std::uint16_t* genomes, std::uint16_t* sorted) {
  using Vector = typename Shape::Vector;
  constexpr int vectors = networkSize / Shape::lanes;
  // The padding is the largest value, so it sorts past the population.
  std::uint16_t padded[networkSize];
  std::memcpy(padded, genomes, sizeof(std::uint16_t) * populationSize);
  std::fill(padded + populationSize, padded + networkSize, std::uint16_t{0xFFFF});
  Vector v[vectors];
  std::memcpy(v, padded, sizeof v);
  if constexpr (Shape::bias != 0) {
    for (Vector& vector : v) {
      vector ^= static_cast<std::int16_t>(Shape::bias);
    }
  }
  SortRuns<Shape, 2>(v);
  if constexpr (Shape::bias != 0) {
    for (Vector& vector : v) {
      vector ^= static_cast<std::int16_t>(Shape::bias);
    }
  }
  std::memcpy(padded, v, sizeof v);
  std::memcpy(sorted, padded, sizeof(std::uint16_t) * populationSize);
}

}  // namespace

void SortGenomesSse2(const std::uint16_t* genomes, std::uint16_t* sorted) {
  NetworkSort<Narrow>(genomes, sorted);
}

__attribute__((target("avx2"))) void SortGenomesAvx2(const std::uint16_t* genomes,
                                                     std::uint16_t* sorted) {
  NetworkSort<Wide>(genomes, sorted);
}
