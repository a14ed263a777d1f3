// The vector operations of the crossed children's producer with SSE2 alone (8 children a group,
// states as 16-bit halves); crossed_lanes_avx2.h has the AVX2 shape. The producer's body
// (crossed_draws_body.inc) is written once over them; their word operations are the marks' too
// (sse2_words.h). The WebAssembly build takes this shape through emscripten's SSE2 header.
#pragma once

#include <emmintrin.h>

#include <cstdint>

#include "sim/fast/crossed_tables.h"
#include "sim/fast/lcg_halves.h"
#include "sim/fast/sse2_words.h"

namespace crossed {

// With SSE2 alone: 8 lanes, one per child, the states as 16-bit halves. Sixteen would not fit
// the 16 vector registers.
struct Sse2 : Sse2Words {
  static constexpr int groupSize = 8;
  static constexpr bool highOutputs = false;  // steps give the 15-bit outputs themselves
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

  static Words Load(const Lanes16<std::uint16_t>& from) { return Load8(from.lane); }
  static Words Max(Words a, Words b) { return _mm_max_epi16(a, b); }
  static Words Or(Words a, Words b) { return _mm_or_si128(a, b); }
  static std::uint32_t Signs(Words a) { return static_cast<std::uint32_t>(_mm_movemask_epi8(a)); }
  // The lanes of mask's all-ones from a, the others from b.
  static Words Select(Words mask, Words a, Words b) {
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
  }
  // All ones in the lanes past lane j.
  static Words LanesAfter(int j) {
    return _mm_cmpgt_epi16(Load8(laneIndex.lane), _mm_set1_epi16(static_cast<std::int16_t>(j)));
  }
  // LaneBits of a in bits 0-7 and of b in bits 8-15, from lanes all ones or all zeros.
  static std::uint32_t PairBits(Words a, Words b) {
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(a, b)));
  }
  static void StoreWords(std::uint16_t* out, Words a) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), a);
  }
  static void StoreBytes(std::uint8_t* out, Words a) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(a, a));
  }
};

}  // namespace crossed
