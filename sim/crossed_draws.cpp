// Children drawn 16 at a time when every child is crossed without a decision draw. Then a child
// takes exactly 18 outputs (two parents, 16 mutations) unless one of them is redrawn, so lane j of
// the vectors can walk the stream from child j's first output and give that child's parents and
// flips in 18 steps. A child whose outputs include a redraw is drawn again by the plain form, and
// the lanes after it are dropped, since their windows have moved; redraws are rare (about one
// output in 480), so this costs little.
#include <immintrin.h>

#include <algorithm>
#include <array>
#include <bit>
#include <utility>

#include "sim/child_draws.h"
#include "sim/lcg_halves.h"
#include "sim/lcg_jump.h"

// The generic body below passes AVX2 vectors between functions that are compiled without AVX2,
// which GCC warns changes the calling convention. Those calls never cross this file, and the
// AVX2 entry point flattens them all into itself, so no such call is left.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace {

constexpr int groupSize = 16;  // the most children one vector step draws
constexpr int childOutputs = 18;
constexpr std::int16_t mutationLimit = 32700;  // (32767 / 100) * 100

// From a group's first state to child j's: 18 j steps.
constexpr std::array<LcgJump, groupSize + 1> childJumps = [] {
  std::array<LcgJump, groupSize + 1> jumps{};
  for (int j = 0; j <= groupSize; ++j) {
    jumps[j] = LcgJumpBy(static_cast<std::uint64_t>(childOutputs * j));
  }
  return jumps;
}();

// The same, one output later: 18 j + 1 steps.
constexpr std::array<LcgJump, groupSize + 1> shiftedJumps = [] {
  std::array<LcgJump, groupSize + 1> jumps{};
  for (int j = 0; j <= groupSize; ++j) {
    jumps[j] = LcgJumpBy(static_cast<std::uint64_t>(childOutputs * j + 1));
  }
  return jumps;
}();

// Vector constants, read from memory where they are used.
template <class T>
struct alignas(32) Lanes16 {
  T lane[groupSize];
};

// Bit k in every lane: the flip of gene k.
constexpr std::array<Lanes16<std::uint16_t>, geneCount> geneBits = [] {
  std::array<Lanes16<std::uint16_t>, geneCount> bits{};
  for (int k = 0; k < geneCount; ++k) {
    for (auto& lane : bits[k].lane) {
      lane = static_cast<std::uint16_t>(1u << k);
    }
  }
  return bits;
}();

// A lane walks its child's outputs in two chains that run side by side, outputs 0-9 and 10-17,
// so that a group waits on 10 steps, not 18. The tables hold the jumps to each chain's first state
// (18 j + the chain's first output, for child j), as multipliers and increments and as their
// 16-bit halves.
constexpr int chainStarts[2] = {0, 10};

constexpr std::uint32_t Multiplier(LcgJump jump) { return jump.a; }
constexpr std::uint32_t Increment(LcgJump jump) { return jump.c; }
constexpr std::uint32_t DoubledIncrement(LcgJump jump) { return jump.c * 2; }

constexpr Lanes16<std::uint32_t> JumpLanes(int (*child)(int), std::uint32_t (*part)(LcgJump),
                                           int chain) {
  Lanes16<std::uint32_t> lanes{};
  for (int l = 0; l < groupSize; ++l) {
    lanes.lane[l] = part(
        LcgJumpBy(static_cast<std::uint64_t>(childOutputs * child(l) + chainStarts[chain])));
  }
  return lanes;
}

// Packing two vectors of 32-bit states to 16-bit words interleaves their 128-bit halves: word lanes
// 0-3 and 8-11 come from the first, 4-7 and 12-15 from the second. So state lane l (the first
// vector's lanes being 0-7, the second's 8-15) holds the child that lands in its word lane.
constexpr int PackedChild(int l) { return l < 8 ? (l < 4 ? l : l + 4) : (l < 12 ? l - 4 : l); }
constexpr int SameChild(int l) { return l; }
constexpr int PackedWindow(int i) { return i < 16 ? PackedChild(i) : i; }

constexpr Lanes16<std::uint16_t> Halves(std::uint32_t (*part)(LcgJump), int shift, int chain) {
  const Lanes16<std::uint32_t> whole = JumpLanes(SameChild, part, chain);
  Lanes16<std::uint16_t> halves{};
  for (int l = 0; l < groupSize; ++l) {
    halves.lane[l] = static_cast<std::uint16_t>(whole.lane[l] >> shift);
  }
  return halves;
}

// A chain's jumps as 16-bit halves, for SSE2.
struct HalvesJumps {
  Lanes16<std::uint16_t> multiplierLow, multiplierHigh, incrementLow, incrementHigh;
};
constexpr HalvesJumps HalvesJumpsOf(int chain) {
  return {Halves(Multiplier, 0, chain), Halves(Multiplier, 16, chain), Halves(Increment, 0, chain),
          Halves(Increment, 16, chain)};
}

// A redrawn child is drawn again from a window of its next 24 outputs, made like a group's lanes:
// lane i of the window holds output Position(i), from the jump of Position(i) + 1 steps.
constexpr int windowSize = 24;  // a child's 18 draws and up to 6 redrawn outputs

struct alignas(32) Window32 {
  std::uint32_t lane[windowSize];
};
struct alignas(32) Window16 {
  std::uint16_t lane[windowSize];
};

constexpr Window32 WindowJumps(int (*position)(int), std::uint32_t (*part)(LcgJump)) {
  Window32 table{};
  for (int i = 0; i < windowSize; ++i) {
    table.lane[i] = part(LcgJumpBy(static_cast<std::uint64_t>(position(i) + 1)));
  }
  return table;
}

constexpr Window16 WindowHalves(std::uint32_t (*part)(LcgJump), int shift) {
  const Window32 whole = WindowJumps(SameChild, part);
  Window16 halves{};
  for (int i = 0; i < windowSize; ++i) {
    halves.lane[i] = static_cast<std::uint16_t>(whole.lane[i] >> shift);
  }
  return halves;
}

// The state after the first t outputs of a window.
constexpr std::array<LcgJump, windowSize + 1> windowEnds = [] {
  std::array<LcgJump, windowSize + 1> jumps{};
  for (int t = 0; t <= windowSize; ++t) {
    jumps[t] = LcgJumpBy(static_cast<std::uint64_t>(t));
  }
  return jumps;
}();

// With AVX2: the states in two vectors of 8 32-bit lanes, the draws in one of 16 16-bit lanes.
struct Avx2 {
  static constexpr int groupSize = 16;
  using Words = __m256i;

  // The states of the children in PackedChild order, each doubled (mod 2^32). A doubled state
  // steps by the same multiplier and twice the increment, 2 (a x + c) = a (2 x) + 2 c, and it
  // holds the output in its top 15 bits, so one shift reads it.
  struct Lanes {
    __m256i first, second;
  };
  static constexpr Lanes16<std::uint32_t> multipliers[2] = {
      JumpLanes(PackedChild, Multiplier, 0), JumpLanes(PackedChild, Multiplier, 1)};
  static constexpr Lanes16<std::uint32_t> increments[2] = {
      JumpLanes(PackedChild, DoubledIncrement, 0), JumpLanes(PackedChild, DoubledIncrement, 1)};

  __attribute__((target("avx2"))) static __m256i Load8(const std::uint32_t* from) {
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(from));
  }
  __attribute__((target("avx2"))) static Lanes Start(std::uint32_t state, int chain) {
    const __m256i x = _mm256_set1_epi32(static_cast<int>(state * 2));
    const Lanes16<std::uint32_t>& a = multipliers[chain];
    const Lanes16<std::uint32_t>& c = increments[chain];
    return {_mm256_add_epi32(_mm256_mullo_epi32(x, Load8(a.lane)), Load8(c.lane)),
            _mm256_add_epi32(_mm256_mullo_epi32(x, Load8(a.lane + 8)), Load8(c.lane + 8))};
  }

  // Window lanes 0-15 in PackedChild order, so that they pack to outputs 0-15; 16-23 in order.
  static constexpr int windowWords = 2;
  static constexpr Window32 windowMultipliers = WindowJumps(PackedWindow, Multiplier);
  static constexpr Window32 windowIncrements = WindowJumps(PackedWindow, DoubledIncrement);

  // Outputs 0-15 of the window from `state`, then 16-23 in the low lanes of the second vector.
  __attribute__((target("avx2"))) static void Window(std::uint32_t state, Words* out) {
    const __m256i x = _mm256_set1_epi32(static_cast<int>(state * 2));
    __m256i r[3];
    for (int v = 0; v < 3; ++v) {
      r[v] = _mm256_srli_epi32(_mm256_add_epi32(_mm256_mullo_epi32(x, Load8(windowMultipliers.lane + 8 * v)),
                                                Load8(windowIncrements.lane + 8 * v)),
                               17);
    }
    out[0] = _mm256_packus_epi32(r[0], r[1]);
    out[1] = _mm256_permute4x64_epi64(_mm256_packus_epi32(r[2], r[2]), 0xD8);
  }

  // One bit per lane, from lanes that are all ones or all zeros.
  __attribute__((target("avx2"))) static std::uint32_t LaneBits(Words a) {
    return static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_permute4x64_epi64(_mm256_packs_epi16(a, a), 0xD8)) & 0xFFFF);
  }

  // Steps every lane and returns the 16 outputs.
  __attribute__((target("avx2"))) static Words Step(Lanes& lanes) {
    const __m256i a = _mm256_set1_epi32(static_cast<int>(lcgMultiplier));
    const __m256i c = _mm256_set1_epi32(static_cast<int>(lcgIncrement * 2));
    lanes.first = _mm256_add_epi32(_mm256_mullo_epi32(lanes.first, a), c);
    lanes.second = _mm256_add_epi32(_mm256_mullo_epi32(lanes.second, a), c);
    return _mm256_packus_epi32(_mm256_srli_epi32(lanes.first, 17),
                               _mm256_srli_epi32(lanes.second, 17));
  }

  __attribute__((target("avx2"))) static Words Set(std::int32_t v) {
    return _mm256_set1_epi16(static_cast<std::int16_t>(v));
  }
  // The same value, which the compiler may no longer treat as a constant: it would turn a
  // multiplication by 100 into five shifts and adds.
  __attribute__((target("avx2"))) static Words Opaque(Words a) {
    asm("" : "+x"(a));
    return a;
  }
  __attribute__((target("avx2"))) static Words Load(const Lanes16<std::uint16_t>& from) {
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(from.lane));
  }
  __attribute__((target("avx2"))) static Words Max(Words a, Words b) {
    return _mm256_max_epi16(a, b);
  }
  __attribute__((target("avx2"))) static Words Greater(Words a, Words b) {
    return _mm256_cmpgt_epi16(a, b);
  }
  __attribute__((target("avx2"))) static Words Add(Words a, Words b) {
    return _mm256_add_epi16(a, b);
  }
  __attribute__((target("avx2"))) static Words Sub(Words a, Words b) {
    return _mm256_sub_epi16(a, b);
  }
  __attribute__((target("avx2"))) static Words And(Words a, Words b) {
    return _mm256_and_si256(a, b);
  }
  __attribute__((target("avx2"))) static Words Or(Words a, Words b) {
    return _mm256_or_si256(a, b);
  }
  __attribute__((target("avx2"))) static Words MulLow(Words a, Words b) {
    return _mm256_mullo_epi16(a, b);
  }
  __attribute__((target("avx2"))) static Words MulHigh(Words a, Words b) {
    return _mm256_mulhi_epu16(a, b);
  }
  __attribute__((target("avx2"))) static Words ShiftRight(Words a, __m128i count) {
    return _mm256_srl_epi16(a, count);
  }
  // Two bits per lane: lane j's sign at bits 2j and 2j + 1.
  __attribute__((target("avx2"))) static std::uint32_t Signs(Words a) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(a));
  }
  __attribute__((target("avx2"))) static void StoreWords(std::uint16_t* out, Words a) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), a);
  }
  // The low bytes of the 16 lanes; every lane holds a value below 256.
  __attribute__((target("avx2"))) static void StoreBytes(std::uint8_t* out, Words a) {
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(a, a), 0x08);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(packed));
  }
};

// With SSE2 alone: 8 lanes, one per child, the states as 16-bit halves. Sixteen would not fit
// the 16 vector registers.
struct Sse2 {
  static constexpr int groupSize = 8;
  using Words = __m128i;
  struct Lanes {
    __m128i low, high;
  };

  static constexpr HalvesJumps chainJumps[2] = {HalvesJumpsOf(0), HalvesJumpsOf(1)};

  static __m128i Load8(const std::uint16_t* from) {
    return _mm_load_si128(reinterpret_cast<const __m128i*>(from));
  }
  // Every lane from the group's first state, then each by its own jump.
  static Lanes Start(std::uint32_t state, int chain) {
    const HalvesJumps& j = chainJumps[chain];
    const LcgHalvesStep jump(Load8(j.multiplierLow.lane), Load8(j.multiplierHigh.lane),
                             Load8(j.incrementLow.lane), Load8(j.incrementHigh.lane));
    Lanes lanes{_mm_set1_epi16(static_cast<std::int16_t>(state & 0xFFFF)),
                _mm_set1_epi16(static_cast<std::int16_t>(state >> 16))};
    jump.Advance(lanes.low, lanes.high);
    return lanes;
  }

  static Words Step(Lanes& lanes) {
    const LcgHalvesStep step(LcgJump{lcgMultiplier, lcgIncrement});
    step.Advance(lanes.low, lanes.high);
    return LcgHalvesStep::Output(lanes.high);
  }

  static constexpr int windowWords = 3;
  static constexpr Window16 windowMultiplierLow = WindowHalves(Multiplier, 0);
  static constexpr Window16 windowMultiplierHigh = WindowHalves(Multiplier, 16);
  static constexpr Window16 windowIncrementLow = WindowHalves(Increment, 0);
  static constexpr Window16 windowIncrementHigh = WindowHalves(Increment, 16);

  // Outputs 0-23 of the window from `state`, 8 to a vector.
  static void Window(std::uint32_t state, Words* out) {
    const Lanes x{_mm_set1_epi16(static_cast<std::int16_t>(state & 0xFFFF)),
                  _mm_set1_epi16(static_cast<std::int16_t>(state >> 16))};
    for (int v = 0; v < windowWords; ++v) {
      const LcgHalvesStep jump(
          Load8(windowMultiplierLow.lane + 8 * v), Load8(windowMultiplierHigh.lane + 8 * v),
          Load8(windowIncrementLow.lane + 8 * v), Load8(windowIncrementHigh.lane + 8 * v));
      Lanes lanes = x;
      jump.Advance(lanes.low, lanes.high);
      out[v] = LcgHalvesStep::Output(lanes.high);
    }
  }

  static std::uint32_t LaneBits(Words a) {
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(a, a)) & 0xFF);
  }

  static Words Set(std::int32_t v) { return _mm_set1_epi16(static_cast<std::int16_t>(v)); }
  static Words Load(const Lanes16<std::uint16_t>& from) { return Load8(from.lane); }
  static Words Opaque(Words a) {
    asm("" : "+x"(a));
    return a;
  }
  static Words Max(Words a, Words b) { return _mm_max_epi16(a, b); }
  static Words Greater(Words a, Words b) { return _mm_cmpgt_epi16(a, b); }
  static Words Add(Words a, Words b) { return _mm_add_epi16(a, b); }
  static Words Sub(Words a, Words b) { return _mm_sub_epi16(a, b); }
  static Words And(Words a, Words b) { return _mm_and_si128(a, b); }
  static Words Or(Words a, Words b) { return _mm_or_si128(a, b); }
  static Words MulLow(Words a, Words b) { return _mm_mullo_epi16(a, b); }
  static Words MulHigh(Words a, Words b) { return _mm_mulhi_epu16(a, b); }
  static Words ShiftRight(Words a, __m128i count) { return _mm_srl_epi16(a, count); }
  static std::uint32_t Signs(Words a) { return static_cast<std::uint32_t>(_mm_movemask_epi8(a)); }
  static void StoreWords(std::uint16_t* out, Words a) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), a);
  }
  static void StoreBytes(std::uint8_t* out, Words a) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(a, a));
  }
};

// The tests that a group makes of its outputs, for one run's arguments.
template <class Isa>
struct OutputTests {
  using Words = typename Isa::Words;

  explicit OutputTests(const DrawRules& rules)
      : parents(rules.parents.n),
        parentBelow(Isa::Set(static_cast<std::int32_t>(rules.parents.limit) - 1)),
        mutationBelow(Isa::Set(mutationLimit - 1)),
        mutation(Isa::Set(std::clamp(rules.mutationPercent, -1, 100))),
        cullCount(Isa::Set(rules.cullCount)) {}

  // Lanes whose output flips a gene: r mod 100 below the percentage, with
  // r mod 100 = r - 100 ((r * 5243) >> 19), exact for every r below 2^15.
  Words Flips(Words r) const {
    const Words quotient = Isa::ShiftRight(Isa::MulHigh(r, magic), three);
    return Isa::Greater(mutation, Isa::Sub(r, Isa::MulLow(quotient, times100)));
  }

  // cullCount + r mod (100 - cullCount).
  Words ParentPositions(Words r) const {
    const Words quotient =
        Isa::ShiftRight(Isa::MulHigh(r, Isa::Set(parents.magic)), _mm_cvtsi32_si128(parents.shift));
    const Words remainder =
        Isa::And(Isa::Sub(r, Isa::MulLow(quotient, Isa::Set(parents.n))), Isa::Set(parents.keep));
    return Isa::Add(remainder, cullCount);
  }

  WordDivisor parents;
  Words parentBelow;
  Words mutationBelow;
  Words mutation;
  Words cullCount;
  Words magic = Isa::Set(5243);
  // Opaque, or the compiler turns the multiplication by 100 into five shifts and adds.
  Words times100 = Isa::Opaque(Isa::Set(100));
  __m128i three = _mm_cvtsi32_si128(3);
};

// Where a redrawn child's draws ended: the state after its last output, and how many outputs it
// took beyond the 18 of a child without redraws (a large number when it was drawn plainly).
struct Redrawn {
  std::uint32_t state;
  int extra;
};
constexpr int unknownExtra = 1000;

// A child whose outputs include a redraw, drawn again from the bits of its window: the first two
// outputs a parent draw accepts are its parents, the next 16 a mutation draw accepts its flips.
template <class Isa>
Redrawn RedrawChild(std::uint32_t state, const DrawRules& rules, const OutputTests<Isa>& tests,
                          ChildDraws& draws, int child) {
  typename Isa::Words window[Isa::windowWords];
  Isa::Window(state, window);
  alignas(32) std::uint16_t outputs[Isa::windowWords * Isa::groupSize];
  std::uint32_t flipBits = 0;
  std::uint32_t parentRedraws = 0;
  std::uint32_t mutationRedraws = 0;
  for (int w = 0; w < Isa::windowWords; ++w) {
    const int at = w * Isa::groupSize;
    Isa::StoreWords(outputs + at, window[w]);
    flipBits |= Isa::LaneBits(tests.Flips(window[w])) << at;
    parentRedraws |= Isa::LaneBits(Isa::Greater(window[w], tests.parentBelow)) << at;
    mutationRedraws |= Isa::LaneBits(Isa::Greater(window[w], tests.mutationBelow)) << at;
  }
  constexpr std::uint32_t inWindow = (1u << windowSize) - 1;
  const std::uint32_t parentAccepts = ~parentRedraws & inWindow;
  const std::uint32_t afterFirst = parentAccepts & (parentAccepts - 1);
  if (afterFirst == 0) {
    return {DrawChildPlain(state, rules, draws, child), unknownExtra};
  }
  const int first = std::countr_zero(parentAccepts);
  const int second = std::countr_zero(afterFirst);
  // The mutation draws start after the second parent; each redrawn output drops out of the flips.
  const int from = second + 1;
  std::uint32_t flips = flipBits >> from;
  std::uint32_t redraws = (mutationRedraws & inWindow) >> from;
  int redrawn = 0;
  while (redraws != 0) {
    const int at = std::countr_zero(redraws) - redrawn;
    if (at >= geneCount) {
      break;
    }
    const std::uint32_t below = (1u << at) - 1;
    flips = (flips & below) | ((flips >> 1) & ~below);
    redraws &= redraws - 1;
    ++redrawn;
  }
  const int used = from + geneCount + redrawn;
  if (used > windowSize) {
    return {DrawChildPlain(state, rules, draws, child), unknownExtra};
  }
  draws.first[child] =
      static_cast<std::uint8_t>(rules.cullCount + rules.parents.Remainder(outputs[first]));
  draws.second[child] =
      static_cast<std::uint8_t>(rules.cullCount + rules.parents.Remainder(outputs[second]));
  draws.flips[child] = static_cast<std::uint16_t>(flips);
  return {windowEnds[used].Apply(state), used - childOutputs};
}

// The records of a group's children were their windows to start one output later.
template <class Isa>
struct ShiftedRecords {
  alignas(32) std::uint8_t first[groupSize];
  alignas(32) std::uint8_t second[groupSize];
  alignas(32) std::uint16_t flips[groupSize];

  void CopyTo(ChildDraws& draws, int child, int from, int to) const {
    for (int j = from; j < to; ++j) {
      draws.first[child + j] = first[j];
      draws.second[child + j] = second[j];
      draws.flips[child + j] = flips[j];
    }
  }
};

// The body of both builds. Its vector operations are the Isa's functions; the AVX2 build's entry
// point flattens them all into itself.
//
// Each lane makes 19 outputs, so that it holds its child's draws twice: from its own window
// (outputs 0-17) and from the window one output later (1-18). A child whose own window holds a
// redraw is drawn again from its outputs; when it took one output more, as nearly every one does,
// the children after it read the later windows, and the group goes on.
template <class Isa>
std::uint32_t DrawCrossed(std::uint32_t state, const DrawRules& rules, int count,
                          ChildDraws& draws) {
  using Words = typename Isa::Words;
  constexpr int size = Isa::groupSize;
  const OutputTests<Isa> tests(rules);
  const __m128i one = _mm_cvtsi32_si128(1);
  int child = 0;
  while (child < count) {
    typename Isa::Lanes lanes = Isa::Start(state, 0);
    typename Isa::Lanes later = Isa::Start(state, 1);
    const Words o0 = Isa::Step(lanes);
    const Words o1 = Isa::Step(lanes);
    const Words o2 = Isa::Step(lanes);
    Words flips = Isa::And(tests.Flips(o2), Isa::Load(geneBits[0]));
    Words middleMax = Isa::Set(0);  // of outputs 3-17, the mutation draws both windows share
    // Mutation draws k (output 2 + k) and k + 7 (output 9 + k), one from each chain.
    const auto drawPair = [&](int k) {
      const Words r = Isa::Step(lanes);
      const Words s = Isa::Step(later);
      middleMax = Isa::Max(middleMax, Isa::Max(r, s));
      flips = Isa::Or(flips, Isa::Or(Isa::And(tests.Flips(r), Isa::Load(geneBits[k])),
                                     Isa::And(tests.Flips(s), Isa::Load(geneBits[k + 7]))));
    };
    // How far to unroll was found by measuring each build: the compiler schedules them best so.
    if constexpr (Isa::groupSize == 16) {
#pragma GCC unroll 2
      for (int k = 1; k < 8; ++k) {
        drawPair(k);
      }
    } else {
#pragma GCC unroll 7
      for (int k = 1; k < 8; ++k) {
        drawPair(k);
      }
    }
    const Words o17 = Isa::Step(later);
    const Words o18 = Isa::Step(later);
    middleMax = Isa::Max(middleMax, o17);
    flips = Isa::Or(flips, Isa::And(tests.Flips(o17), Isa::Load(geneBits[15])));
    Isa::StoreWords(draws.flips + child, flips);
    Isa::StoreBytes(draws.first + child, tests.ParentPositions(o0));
    Isa::StoreBytes(draws.second + child, tests.ParentPositions(o1));
    const std::uint32_t redrawn =
        Isa::Signs(Isa::Or(Isa::Greater(Isa::Max(o0, o1), tests.parentBelow),
                           Isa::Greater(Isa::Max(middleMax, o2), tests.mutationBelow)));
    // The children before the first one with a redraw are done.
    const int clean = redrawn == 0 ? size : std::countr_zero(redrawn) / 2;
    if (child + clean >= count) {
      return childJumps[count - child].Apply(state);
    }
    if (clean == size) {
      child += size;
      state = childJumps[size].Apply(state);
      continue;
    }
    const Redrawn first = RedrawChild<Isa>(childJumps[clean].Apply(state), rules, tests, draws,
                                           child + clean);
    if (first.extra != 1) {
      child += clean + 1;
      state = first.state;
      continue;
    }
    // The children after it start one output later.
    ShiftedRecords<Isa> shifted;
    Isa::StoreWords(shifted.flips, Isa::Or(Isa::ShiftRight(flips, one),
                                           Isa::And(tests.Flips(o18), Isa::Load(geneBits[15]))));
    Isa::StoreBytes(shifted.first, tests.ParentPositions(o1));
    Isa::StoreBytes(shifted.second, tests.ParentPositions(o2));
    const std::uint32_t redrawnLater =
        Isa::Signs(Isa::Or(Isa::Greater(Isa::Max(o1, o2), tests.parentBelow),
                           Isa::Greater(Isa::Max(middleMax, o18), tests.mutationBelow))) &
        ~((4u << (2 * clean)) - 1);
    const int cleanLater = redrawnLater == 0 ? size : std::countr_zero(redrawnLater) / 2;
    shifted.CopyTo(draws, child, clean + 1, std::min(cleanLater, count - child));
    if (child + cleanLater >= count) {
      return shiftedJumps[count - child].Apply(state);
    }
    if (cleanLater == size) {
      child += size;
      state = shiftedJumps[size].Apply(state);
      continue;
    }
    state = RedrawChild<Isa>(shiftedJumps[cleanLater].Apply(state), rules, tests, draws,
                             child + cleanLater)
                .state;
    child += cleanLater + 1;
  }
  return state;
}

}  // namespace

std::uint32_t DrawCrossedChildrenSse2(std::uint32_t state, const DrawRules& rules, int count,
                                      ChildDraws& draws) {
  return DrawCrossed<Sse2>(state, rules, count, draws);
}

__attribute__((target("avx2"), flatten)) std::uint32_t DrawCrossedChildrenAvx2(std::uint32_t state,
                                                                      const DrawRules& rules,
                                                                      int count,
                                                                      ChildDraws& draws) {
  return DrawCrossed<Avx2>(state, rules, count, draws);
}
