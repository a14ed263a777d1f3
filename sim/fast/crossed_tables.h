// The constants of the crossed children's producer (crossed_draws.cpp): group shape and the
// jump tables from a group's first state to each lane's, all made at compile time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>

#include "sim/fast/fast_division.h"
#include "sim/fast/fast_limits.h"
#include "sim/fast/lcg_jump.h"
#include "sim/simulation.h"

namespace crossed {

constexpr int groupSize = 16;  // the most children one vector step draws
constexpr int childOutputs = fast_limits::crossedChildOutputs;

// Jump i of the table goes stride * i + offset steps.
template <int size>
constexpr std::array<LcgJump, size> JumpsEvery(int stride, int offset) {
  std::array<LcgJump, size> jumps{};
  for (int i = 0; i < size; ++i) {
    jumps[i] = LcgJumpBy(static_cast<std::uint64_t>(stride * i + offset));
  }
  return jumps;
}

// From a group's first state to child j's: 18 j steps; and the same one output later.
constexpr auto childJumps = JumpsEvery<groupSize + 1>(childOutputs, 0);
constexpr auto shiftedJumps = JumpsEvery<groupSize + 1>(childOutputs, 1);

// The 16-bit division by each parent bound, 1 to populationSize, made at compile time: a run's
// first call would otherwise find its magic with a loop of 64-bit divisions.
template <std::size_t... n>
constexpr std::array<WordDivisor, sizeof...(n)> WordDivisorsUpTo(std::index_sequence<n...>) {
  return {WordDivisor(static_cast<std::uint32_t>(n))...};
}
constexpr auto parentDivisors = WordDivisorsUpTo(std::make_index_sequence<populationSize + 1>());

// ceil(2^32 / 200): for a shape whose steps give 2 r + b, the top 16 bits of the output times it,
// mod 2^32, place r mod 100 exactly. Exact because the error, 104 a multiple of 200, times the
// largest quotient (327) stays below the magic less 2^16.
constexpr std::uint64_t doubledHundredMagic = ((std::uint64_t{1} << 32) + 199) / 200;
static_assert((doubledHundredMagic * 200 - (std::uint64_t{1} << 32)) * (0xFFFF / 200) + 0x10000 <
                  doubledHundredMagic &&
              doubledHundredMagic * 199 +
                      (doubledHundredMagic * 200 - (std::uint64_t{1} << 32)) * (0xFFFF / 200) <
                  (std::uint64_t{1} << 32));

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

// Every lane its own index.
constexpr Lanes16<std::uint16_t> laneIndex = [] {
  Lanes16<std::uint16_t> index{};
  for (int l = 0; l < groupSize; ++l) {
    index.lane[l] = static_cast<std::uint16_t>(l);
  }
  return index;
}();

// A lane walks its child's outputs in two chains that run side by side, outputs 0-9 and 10-18
// (the last for the window one output later), so that a group waits on 10 steps, not 19. The tables hold the
// jumps to each chain's first state (18 j + the chain's first output, for child j), as multipliers and
// increments and as their 16-bit halves.
constexpr int chainStarts[2] = {0, 10};

constexpr std::uint32_t Multiplier(LcgJump jump) { return jump.a; }
constexpr std::uint32_t Increment(LcgJump jump) { return jump.c; }
constexpr std::uint32_t DoubledIncrement(LcgJump jump) { return jump.c * 2; }

constexpr Lanes16<std::uint32_t> JumpLanes(int (*child)(int), std::uint32_t (*part)(LcgJump), int chain) {
  Lanes16<std::uint32_t> lanes{};
  for (int l = 0; l < groupSize; ++l) {
    lanes.lane[l] = part(LcgJumpBy(static_cast<std::uint64_t>(childOutputs * child(l) + chainStarts[chain])));
  }
  return lanes;
}

// Packing two vectors of 32-bit states to 16-bit words interleaves their 128-bit halves: word lanes
// 0-3 and 8-11 come from the first, 4-7 and 12-15 from the second. So state lane l (the first
// vector's lanes being 0-7, the second's 8-15) holds the child that lands in its word lane.
constexpr int PackedChild(int l) { return l < 8 ? (l < 4 ? l : l + 4) : (l < 12 ? l - 4 : l); }
// Blending the high words of two vectors of 32-bit states takes the first's into the even word
// lanes and the second's into the odd ones.
constexpr int BlendedChild(int l) { return l < 8 ? 2 * l : 2 * (l - 8) + 1; }
constexpr int SameChild(int l) { return l; }
constexpr int PackedWindow(int i) { return i < 16 ? PackedChild(i) : i; }

// The low (shift 0) or high (shift 16) halves of a table of 32-bit lanes.
template <class Halves, class Whole>
constexpr Halves HalvesOf(const Whole& whole, int shift) {
  Halves halves{};
  for (std::size_t i = 0; i < std::size(whole.lane); ++i) {
    halves.lane[i] = static_cast<std::uint16_t>(whole.lane[i] >> shift);
  }
  return halves;
}

constexpr Lanes16<std::uint16_t> Halves(std::uint32_t (*part)(LcgJump), int shift, int chain) {
  return HalvesOf<Lanes16<std::uint16_t>>(JumpLanes(SameChild, part, chain), shift);
}

// A chain's jumps as 16-bit halves, for SSE2.
struct HalvesJumps {
  Lanes16<std::uint16_t> multiplierLow, multiplierHigh, incrementLow, incrementHigh;
};
constexpr HalvesJumps HalvesJumpsOf(int chain) {
  return {Halves(Multiplier, 0, chain), Halves(Multiplier, 16, chain), Halves(Increment, 0, chain),
          Halves(Increment, 16, chain)};
}

// A chain's jumps for doubled 32-bit states (AVX2's, and the WebAssembly build's 32-bit lanes), lane
// l holding child child(l): a doubled state steps by the same multiplier and twice the increment.
struct DoubledJumps {
  Lanes16<std::uint32_t> multiplier, increment;
};
constexpr DoubledJumps DoubledJumpsOf(int (*child)(int), int chain) {
  return {JumpLanes(child, Multiplier, chain), JumpLanes(child, DoubledIncrement, chain)};
}

// A redrawn child is drawn again from a window of its next 24 outputs, made like a group's lanes:
// lane i of the window holds output Position(i), from the jump of Position(i) + 1 steps.
constexpr int windowSize = 24;  // a child's 18 draws and up to 6 redrawn outputs
// RedrawChild keeps a bit of each window output in one 32-bit word.
static_assert(windowSize < 32 && windowSize > childOutputs);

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
  return HalvesOf<Window16>(WindowJumps(SameChild, part), shift);
}

// The state after the first t outputs of a window.
constexpr auto windowEnds = JumpsEvery<windowSize + 1>(1, 0);

}  // namespace crossed
