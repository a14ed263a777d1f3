// The vector operations of the crossed children's producer with AVX2: 16 children a group,
// 32-bit states. Only for the x86 build's AVX2 producer (crossed_draws_avx2.cpp).
#pragma once

#include <immintrin.h>

#include <cstdint>

#include "sim/fast/avx2_words.h"
#include "sim/fast/crossed_tables.h"

namespace crossed {

// With AVX2: the states in two vectors of 8 32-bit lanes, the draws in one of 16 16-bit lanes.
struct Avx2 : Avx2Words {
  static constexpr int groupSize = 16;

  // The states of the children in BlendedChild order, each doubled (mod 2^32). A doubled state
  // steps by the same multiplier and twice the increment, 2 (a x + c) = a (2 x) + 2 c, and it
  // holds the output in its top 15 bits. A step gives each state's top 16 bits, 2 r and the bit
  // below r, as one shift and one blend of words make them.
  struct Lanes {
    __m256i first, second;
  };
  static constexpr bool highOutputs = true;
  static constexpr DoubledJumps chainJumps[2] = {DoubledJumpsOf(BlendedChild, 0),
                                                 DoubledJumpsOf(BlendedChild, 1)};

  __attribute__((target("avx2"))) static __m256i Load8(const std::uint32_t* from) {
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(from));
  }
  __attribute__((target("avx2"))) static Lanes Start(std::uint32_t state, int chain) {
    const __m256i x = _mm256_set1_epi32(static_cast<int>(state * 2));
    const Lanes16<std::uint32_t>& a = chainJumps[chain].multiplier;
    const Lanes16<std::uint32_t>& c = chainJumps[chain].increment;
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
#pragma GCC unroll 3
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

  // Steps every lane and returns its 16 top bits, 2 r + b for output r.
  __attribute__((target("avx2"))) static Words Step(Lanes& lanes) {
    const __m256i a = _mm256_set1_epi32(static_cast<int>(lcgMultiplier));
    const __m256i c = _mm256_set1_epi32(static_cast<int>(lcgIncrement * 2));
    lanes.first = _mm256_add_epi32(_mm256_mullo_epi32(lanes.first, a), c);
    lanes.second = _mm256_add_epi32(_mm256_mullo_epi32(lanes.second, a), c);
    return _mm256_blend_epi16(_mm256_srli_epi32(lanes.first, 16), lanes.second, 0xAA);
  }

  __attribute__((target("avx2"))) static Words Load(const Lanes16<std::uint16_t>& from) {
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(from.lane));
  }
  // Unsigned: a step's top bits fill all 16.
  __attribute__((target("avx2"))) static Words Max(Words a, Words b) { return _mm256_max_epu16(a, b); }
  // All ones where a >= b, unsigned.
  __attribute__((target("avx2"))) static Words AtLeast(Words a, Words b) {
    return _mm256_cmpeq_epi16(_mm256_max_epu16(a, b), a);
  }
  // b where a is all zeros.
  __attribute__((target("avx2"))) static Words AndNot(Words a, Words b) { return _mm256_andnot_si256(a, b); }
  __attribute__((target("avx2"))) static Words Or(Words a, Words b) { return _mm256_or_si256(a, b); }
  // Two bits per lane: lane j's sign at bits 2j and 2j + 1.
  __attribute__((target("avx2"))) static std::uint32_t Signs(Words a) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(a));
  }
  // The lanes of mask's all-ones from a, the others from b.
  __attribute__((target("avx2"))) static Words Select(Words mask, Words a, Words b) {
    return _mm256_blendv_epi8(b, a, mask);
  }
  // All ones in the lanes past lane j.
  __attribute__((target("avx2"))) static Words LanesAfter(int j) {
    return _mm256_cmpgt_epi16(Load(laneIndex), _mm256_set1_epi16(static_cast<std::int16_t>(j)));
  }
  // LaneBits of a in bits 0-15 and of b in bits 16-31, from lanes all ones or all zeros.
  __attribute__((target("avx2"))) static std::uint32_t PairBits(Words a, Words b) {
    return static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_permute4x64_epi64(_mm256_packs_epi16(a, b), 0xD8)));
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

}  // namespace crossed
