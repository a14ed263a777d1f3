// The fast run: generator outputs made many lanes at a time by jumping ahead, flagged in the same
// pass for "flips a gene" and "may be redrawn", then consumed in their exact order, child by child.
// Genomes are 16-bit values (gene j is bit j); the plain operations in simulation.cpp are the
// model.
#include "sim/fast_run.h"

#include <emmintrin.h>  // SSE2, part of every x86-64 processor

#include <algorithm>
#include <cstring>

#include "sim/fast_division.h"
#include "sim/genome_sort.h"
#include "sim/lcg_jump.h"
#include "sim/output_blocks.h"
#include "sim/random_state.h"
#include "sim/simulation.h"

namespace {

constexpr int chunk = 2048;  // outputs made per refill, a multiple of outputLanes
constexpr int slack = 64;    // room for the outputs not yet consumed at a refill
// A child reads its draws from a window of at most 19 outputs (decision, two parents, 16
// mutations) when none is redrawn; the cursor is kept at least this far from the end of the block.
constexpr int childWindow = 19;
constexpr int refillBelow = 40;
static_assert(chunk % outputLanes == 0 && childWindow <= refillBelow && refillBelow <= slack);

constexpr std::int32_t mutationLimit = 32700;  // (32767 / 100) * 100
constexpr std::uint16_t intactGenome = 0xFFFF;

struct OutputStream {
  alignas(32) std::uint16_t values[chunk + slack];
  alignas(32) std::uint8_t flags[chunk + slack];
  alignas(32) std::uint32_t lanes[outputLanes];  // the states that give the next outputs
  int cursor;
  int filled;
  std::int64_t made;  // outputs made since the run started
  MakeOutputsFunction make;
  std::int16_t mutationPercent;
  std::int16_t suspectLimit;
};

void Refill(OutputStream& s) {
  const int keep = s.filled - s.cursor;
  std::memmove(s.values, s.values + s.cursor, sizeof(std::uint16_t) * keep);
  std::memmove(s.flags, s.flags + s.cursor, keep);
  s.cursor = 0;
  s.make(s.lanes, s.values + keep, s.flags + keep, chunk, s.mutationPercent, s.suspectLimit);
  s.filled = keep + chunk;
  s.made += chunk;
}

void StartStream(OutputStream& s, MakeOutputsFunction make, std::uint32_t state,
                 std::int16_t mutationPercent, std::int16_t suspectLimit) {
  for (std::uint32_t& lane : s.lanes) {
    state = LcgStep(state);
    lane = state;
  }
  s.make = make;
  s.mutationPercent = mutationPercent;
  s.suspectLimit = suspectLimit;
  s.cursor = 0;
  s.filled = 0;
  s.made = 0;
  Refill(s);
}

inline std::uint32_t NextOutput(OutputStream& s) {
  if (s.cursor == s.filled) {
    Refill(s);
  }
  return s.values[s.cursor++];
}

// RandomBelow on the stream, for the rare child one of whose draws is redrawn.
inline std::uint32_t DrawBelow(OutputStream& s, const SmallDivisor& divisor) {
  std::uint32_t r = NextOutput(s);
  while (r >= divisor.limit) {
    r = NextOutput(s);
  }
  return divisor.Remainder(r);
}

// The draws of one child and the arguments that shape them.
struct Breeding {
  SmallDivisor parents;
  SmallDivisor hundred;
  std::int32_t cullCount;
  std::int32_t mutationPercent;
  std::int32_t crossoverPercent;
};

inline std::uint16_t Cross(const std::uint16_t* sorted, std::uint32_t p1, std::uint32_t p2) {
  return static_cast<std::uint16_t>((sorted[p1] & 0x00FF) | (sorted[p2] & 0xFF00));
}

// The position of the next output that a draw with this limit accepts.
inline int NextAccepted(OutputStream& s, std::uint32_t limit) {
  while (NextOutput(s) >= limit) {
  }
  return s.cursor - 1;
}

// A child exactly as BreedGeneration makes it, draw by draw; a mutation draw's outcome is the flip
// flag of the output it accepts.
__attribute__((noinline)) std::uint16_t SlowChild(OutputStream& s, const Breeding& b,
                                                  const std::uint16_t* sorted) {
  bool crossed = true;
  if (b.crossoverPercent < 100) {
    crossed = static_cast<std::int32_t>(DrawBelow(s, b.hundred)) < b.crossoverPercent;
  }
  const std::uint32_t p1 = b.cullCount + DrawBelow(s, b.parents);
  const std::uint32_t p2 = crossed ? b.cullCount + DrawBelow(s, b.parents) : p1;
  std::uint32_t child = Cross(sorted, p1, p2);
  for (int k = 0; k < 16; ++k) {
    const int at = NextAccepted(s, b.hundred.limit);
    child ^= static_cast<std::uint32_t>(s.flags[at] >> 7) << k;
  }
  return static_cast<std::uint16_t>(child);
}

// A child whose window holds no output that could be redrawn: its draws are the next outputs in
// order, and its 16 mutation flags, one byte each, become the flip mask in one step. The window is
// 18 outputs when every child is crossed without a decision draw, else 19.
template <bool alwaysCrossed>
inline std::uint16_t Child(OutputStream& s, const Breeding& b, const std::uint16_t* sorted) {
  if (s.filled - s.cursor < refillBelow) {
    Refill(s);
  }
  constexpr int tailAt = alwaysCrossed ? 2 : 3;
  const std::uint8_t* flags = s.flags + s.cursor;
  const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(flags));
  const __m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i*>(flags + tailAt));
  // Doubling each byte moves the suspect flag into the bit that movemask reads.
  if ((_mm_movemask_epi8(_mm_add_epi8(head, head)) | _mm_movemask_epi8(_mm_add_epi8(tail, tail))) !=
      0) {
    return SlowChild(s, b, sorted);
  }
  int at = s.cursor;
  bool crossed = true;
  if constexpr (!alwaysCrossed) {
    crossed = static_cast<std::int32_t>(b.hundred.Remainder(s.values[at++])) < b.crossoverPercent;
  }
  const std::uint32_t p1 = b.cullCount + b.parents.Remainder(s.values[at++]);
  const std::uint32_t p2 = crossed ? b.cullCount + b.parents.Remainder(s.values[at++]) : p1;
  // When every child is crossed the mutation flags are the tail already loaded.
  const __m128i mutations =
      alwaysCrossed ? tail : _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.flags + at));
  s.cursor = at + 16;
  return static_cast<std::uint16_t>(Cross(sorted, p1, p2) ^ _mm_movemask_epi8(mutations));
}

// One generation's children.
template <bool alwaysCrossed>
void BreedChildren(OutputStream& s, const Breeding& b, const std::uint16_t* sorted,
                   std::uint16_t* genomes) {
  for (int i = 0; i < populationSize; ++i) {
    genomes[i] = Child<alwaysCrossed>(s, b, sorted);
  }
}

// The load of a generation whose weight sums add up to `sum`, rounded as MeanFitness and the run
// round it: the product with the single-precision 0.01, then 1 minus it.
inline float LoadOfSum(std::int32_t sum) {
  const float mean =
      static_cast<float>(static_cast<double>(sum) / 65536.0 * static_cast<double>(0.01f));
  return static_cast<float>(1.0 - static_cast<double>(mean));
}

// Leaves the module state as the plain run leaves it: the last children's genes beside the
// fitness of the generation they were bred from, sorted.
void StoreModuleState(const std::uint16_t* children, const std::uint16_t* parents) {
  SimulationState& state = Simulation();
  for (int i = 0; i < populationSize; ++i) {
    for (int k = 0; k < geneCount; ++k) {
      const auto gene = static_cast<std::int16_t>((children[i] >> k) & 1);
      state.Population[i].genes[k] = gene;
      state.Offspring[i].genes[k] = gene;
    }
    state.Population[i].fitness = static_cast<float>(parents[i] / 65536.0);
  }
  state.fitnessDivisor = 65536;
  state.generation = generationCount;
}

void RunFast(MakeOutputsFunction make, SortGenomesFunction sort, LoadSeries& series,
             std::int16_t cullCount, std::int16_t mutationPercent, std::int16_t crossoverPercent) {
  const Breeding breeding{SmallDivisor(static_cast<std::uint32_t>(populationSize - cullCount)),
                          SmallDivisor(100), cullCount, mutationPercent, crossoverPercent};
  const auto parentLimit = static_cast<std::int32_t>(breeding.parents.limit);
  const std::uint32_t start = RandomState();
  OutputStream stream;
  StartStream(stream, make, start, mutationPercent,
              static_cast<std::int16_t>(std::min(parentLimit, mutationLimit)));

  std::uint16_t genomes[populationSize];
  std::uint16_t sorted[populationSize];
  std::fill(genomes, genomes + populationSize, intactGenome);
  for (int g = 0; g < generationCount; ++g) {
    std::int32_t sum = 0;
    for (int i = 0; i < populationSize; ++i) {
      sum += genomes[i];
    }
    series[g] = LoadOfSum(sum);
    sort(genomes, sorted);
    if (crossoverPercent >= 100) {
      BreedChildren<true>(stream, breeding, sorted, genomes);
    } else {
      BreedChildren<false>(stream, breeding, sorted, genomes);
    }
  }
  StoreModuleState(genomes, sorted);
  const std::int64_t consumed = stream.made - (stream.filled - stream.cursor);
  SetRandomState(LcgJumpBy(static_cast<std::uint64_t>(consumed)).Apply(start));
}

}  // namespace

bool Avx2Available() {
  static const bool available = __builtin_cpu_supports("avx2");
  return available;
}

void RunSimulationFast(RunPath path, LoadSeries& series, std::int16_t cullCount,
                       std::int16_t mutationPercent, std::int16_t crossoverPercent) {
  if (path == RunPath::avx2) {
    RunFast(&MakeOutputsAvx2, &SortGenomesAvx2, series, cullCount, mutationPercent,
            crossoverPercent);
  } else {
    RunFast(&MakeOutputsSse2, &SortGenomesSse2, series, cullCount, mutationPercent,
            crossoverPercent);
  }
}
