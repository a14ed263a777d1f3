// The genome sort's AVX2 build: the network (genome_sort_network.h) on vectors of 16 unsigned
// lanes, a block in each half. Only on a processor with AVX2.
#include "sim/fast/genome_sort.h"
#include "sim/fast/genome_sort_network.h"

namespace {

using namespace genome_sort;

// Value i against value 127 - i, for the low half of vector a against the reversed high half of
// vector 7 - a and the low half of 7 - a against the reversed high half of a: the pairs gathered
// into whole vectors, the maxima put back reversed.
template <int a>
TARNWICK_INLINE void ExchangeHalves(Wide::Vector* v) {
  using Vector = Wide::Vector;
  Vector& first = v[a];
  Vector& last = v[blockVectors - 1 - a];
  Vector lows = __builtin_shufflevector(first, last, 0, 1, 2, 3, 4, 5, 6, 7, 16, 17, 18, 19, 20, 21, 22, 23);
  const Vector highHalves =
      __builtin_shufflevector(last, first, 8, 9, 10, 11, 12, 13, 14, 15, 24, 25, 26, 27, 28, 29, 30, 31);
  Vector highs;
  FlipLanes<7>(highHalves, highs);
  Exchange(lows, highs);
  first = __builtin_shufflevector(lows, highs, 0, 1, 2, 3, 4, 5, 6, 7, 24, 25, 26, 27, 28, 29, 30, 31);
  last = __builtin_shufflevector(lows, highs, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23);
}

template <std::size_t... a>
TARNWICK_INLINE void ExchangeHalves(Wide::Vector* v, std::index_sequence<a...>) {
  (ExchangeHalves<static_cast<int>(a)>(v), ...);
}

template <std::size_t... a>
TARNWICK_INLINE void StoreHalves(const Wide::Vector* v, std::uint16_t* sorted, std::index_sequence<a...>) {
  (StoreGroup<0, static_cast<int>(a)>(__builtin_shufflevector(v[a], v[a], 0, 1, 2, 3, 4, 5, 6, 7), sorted),
   ...);
  (StoreGroup<blockSize, static_cast<int>(a)>(
       __builtin_shufflevector(v[a], v[a], 8, 9, 10, 11, 12, 13, 14, 15), sorted),
   ...);
}

TARNWICK_INLINE void SortWide(const std::uint16_t* genomes, std::uint16_t* sorted) {
  Wide::Vector v[blockVectors];
  LoadBlock<Wide, 0>(genomes, v, std::make_index_sequence<blockVectors>());
  SortBlock(v);
  ExchangeHalves(v, std::make_index_sequence<blockVectors / 2>());
  FinishBlock(v);
  StoreHalves(v, sorted, std::make_index_sequence<blockVectors>());
}

}  // namespace

__attribute__((target("avx2"))) void SortGenomesAvx2(const std::uint16_t* genomes, std::uint16_t* sorted) {
  SortWide(genomes, sorted);
}
