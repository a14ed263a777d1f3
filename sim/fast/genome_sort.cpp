// The genome sort's SSE2 build: the network (genome_sort_network.h) on vectors of 8 signed lanes,
// the two blocks in 16 vectors. Equal values are equal genomes, so the network's disregard for the
// order of equal records breeds the children the stable SortByFitness breeds.
#include "sim/fast/genome_sort.h"

#include "sim/fast/genome_sort_network.h"

namespace {

using namespace genome_sort;

// Value i against value 127 - i, which is where value i is in the high block sorted descending.
template <std::size_t... a>
TARNWICK_INLINE void ExchangeBlocks(Narrow::Vector* low, Narrow::Vector* high, std::index_sequence<a...>) {
  (Exchange(low[a], high[a]), ...);
}

template <std::size_t... a>
TARNWICK_INLINE void Complement(Narrow::Vector* v, std::index_sequence<a...>) {
  ((v[a] = ~v[a]), ...);
}

template <std::size_t... a>
TARNWICK_INLINE void StoreBlocks(const Narrow::Vector* low, const Narrow::Vector* high, std::uint16_t* sorted,
                                 std::index_sequence<a...>) {
  (StoreGroup<0, static_cast<int>(a)>((Group)(low[a] ^ Narrow::bias), sorted), ...);
  (StoreGroup<blockSize, static_cast<int>(a)>((Group)(high[a] ^ Narrow::bias), sorted), ...);
}

TARNWICK_INLINE void SortNarrow(const std::uint16_t* genomes, std::uint16_t* sorted) {
  Narrow::Vector low[blockVectors];
  Narrow::Vector high[blockVectors];
  LoadBlock<Narrow, 0>(genomes, low, std::make_index_sequence<blockVectors>());
  LoadBlock<Narrow, blockSize>(genomes, high, std::make_index_sequence<blockVectors>());
  SortBlock(low);
  // The high block sorts descending, as complements: then the step across the blocks needs no
  // reversal, which costs SSE2 three shuffles a vector.
  Complement(high, std::make_index_sequence<blockVectors>());
  SortBlock(high);
  Complement(high, std::make_index_sequence<blockVectors>());
  ExchangeBlocks(low, high, std::make_index_sequence<blockVectors>());
  FinishBlock(low);
  FinishBlock(high);
  StoreBlocks(low, high, sorted, std::make_index_sequence<blockVectors>());
}

}  // namespace

void SortGenomesSse2(const std::uint16_t* genomes, std::uint16_t* sorted) { SortNarrow(genomes, sorted); }
