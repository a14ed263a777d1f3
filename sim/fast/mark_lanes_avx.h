// The vector shapes of the stream marks for AVX2 (32 outputs a block) and AVX-512 (64), beside
// the SSE2 one of mark_lanes.h. Only for the x86 build's wide marks (stream_marks_avx.cpp).
#pragma once

#include <immintrin.h>

#include <cstdint>

#include "sim/fast/avx2_words.h"
#include "sim/fast/lcg_jump.h"

namespace marks {

#define TARNWICK_AVX2 __attribute__((target("avx2")))
#define TARNWICK_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl")))

// Four vectors of 8 states; a word vector takes the outputs of two of them, the first's in its
// even words, the second's in its odd. The byte packs interleave the word vectors' 128-bit lanes.
struct Avx2 : Avx2Words {
  static constexpr int blockOutputs = 32;
  static constexpr int lanes = 8;
  using Test = __m256i;
  struct Lanes {
    __m256i s[4];
  };

  static constexpr int OutputOf(int vector, int lane) {
    const int word = 2 * lane + vector % 2;
    return 16 * (word / 8) + 8 * (vector / 2) + word % 8;
  }

  TARNWICK_AVX2 static Lanes Load(const std::uint32_t* states) {
    Lanes l;
    for (int v = 0; v < 4; ++v) {
      l.s[v] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(states + lanes * v));
    }
    return l;
  }
  TARNWICK_AVX2 static void Next(Lanes& l, Words* r) {
    constexpr LcgJump ahead = LcgJumpBy(blockOutputs);
    const __m256i a = _mm256_set1_epi32(static_cast<int>(ahead.a));
    const __m256i c = _mm256_set1_epi32(static_cast<int>(ahead.c));
#pragma GCC unroll 4
    for (int w = 0; w < 2; ++w) {
      const __m256i both = _mm256_blend_epi16(_mm256_srli_epi32(l.s[2 * w], 16), l.s[2 * w + 1], 0xAA);
      r[w] = _mm256_and_si256(both, _mm256_set1_epi16(0x7FFF));
    }
#pragma GCC unroll 4
    for (__m256i& s : l.s) {
      s = _mm256_add_epi32(_mm256_mullo_epi32(s, a), c);
    }
  }

  TARNWICK_AVX2 static Words AddOne(Words w, Test t) { return _mm256_sub_epi16(w, t); }
  TARNWICK_AVX2 static std::uint64_t Bits(Test a, Test b) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_packs_epi16(a, b)));
  }
  TARNWICK_AVX2 static void StoreBytes(std::uint8_t* out, Words a, Words b) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_packus_epi16(a, b));
  }
  // The words in stream order: a byte pack takes each 128-bit lane of a, then of b.
  TARNWICK_AVX2 static void StoreWords(std::uint16_t* out, Words a, Words b) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_permute2x128_si256(a, b, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 16), _mm256_permute2x128_si256(a, b, 0x31));
  }
  TARNWICK_AVX2 static void StoreTests(std::uint8_t* out, Test a, Test b) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_packs_epi16(a, b));
  }
};

// Four vectors of 16 states, paired into word vectors as with AVX2; compares give mask registers
// and the bytes are narrowed in order, so the marks follow the words.
struct Avx512 {
  static constexpr int blockOutputs = 64;
  static constexpr int lanes = 16;
  using Words = __m512i;
  using Test = __mmask32;
  struct Lanes {
    __m512i s[4];
  };
  // The zero-masked forms, with every lane kept: GCC 12's unmasked ones read an undefined vector
  // and warn of it.
  static constexpr __mmask16 allLanes = 0xFFFF;
  static constexpr __mmask32 allWords = 0xFFFFFFFF;

  static constexpr int OutputOf(int vector, int lane) { return 32 * (vector / 2) + 2 * lane + vector % 2; }

  TARNWICK_AVX512 static Lanes Load(const std::uint32_t* states) {
    Lanes l;
    for (int v = 0; v < 4; ++v) {
      l.s[v] = _mm512_loadu_si512(states + lanes * v);
    }
    return l;
  }
  TARNWICK_AVX512 static void Next(Lanes& l, Words* r) {
    constexpr LcgJump ahead = LcgJumpBy(blockOutputs);
    const __m512i a = _mm512_set1_epi32(static_cast<int>(ahead.a));
    const __m512i c = _mm512_set1_epi32(static_cast<int>(ahead.c));
#pragma GCC unroll 4
    for (int w = 0; w < 2; ++w) {
      const __m512i both = _mm512_mask_blend_epi16(
          0xAAAAAAAAu, _mm512_maskz_srli_epi32(allLanes, l.s[2 * w], 16), l.s[2 * w + 1]);
      r[w] = _mm512_and_si512(both, _mm512_set1_epi16(0x7FFF));
    }
#pragma GCC unroll 4
    for (__m512i& s : l.s) {
      s = _mm512_add_epi32(_mm512_mullo_epi32(s, a), c);
    }
  }

  TARNWICK_AVX512 static Words Set(std::int32_t v) { return _mm512_set1_epi16(static_cast<std::int16_t>(v)); }
  TARNWICK_AVX512 static Words Opaque(Words a) {
    asm("" : "+v"(a));
    return a;
  }
  TARNWICK_AVX512 static Words Add(Words a, Words b) { return _mm512_add_epi16(a, b); }
  TARNWICK_AVX512 static Words Sub(Words a, Words b) { return _mm512_sub_epi16(a, b); }
  TARNWICK_AVX512 static Words And(Words a, Words b) { return _mm512_and_si512(a, b); }
  TARNWICK_AVX512 static Words MulLow(Words a, Words b) { return _mm512_mullo_epi16(a, b); }
  TARNWICK_AVX512 static Words MulHigh(Words a, Words b) { return _mm512_mulhi_epu16(a, b); }
  TARNWICK_AVX512 static Words ShiftRight(Words a, __m128i count) { return _mm512_srl_epi16(a, count); }
  TARNWICK_AVX512 static Test Greater(Words a, Words b) { return _mm512_cmpgt_epi16_mask(a, b); }
  TARNWICK_AVX512 static Words AddOne(Words w, Test t) {
    return _mm512_add_epi16(w, _mm512_maskz_mov_epi16(t, _mm512_set1_epi16(1)));
  }
  TARNWICK_AVX512 static std::uint64_t Bits(Test a, Test b) {
    return static_cast<std::uint64_t>(a) | (static_cast<std::uint64_t>(b) << 32);
  }
  TARNWICK_AVX512 static void StoreWords(std::uint16_t* out, Words a, Words b) {
    _mm512_storeu_si512(out, a);
    _mm512_storeu_si512(out + 32, b);
  }
  TARNWICK_AVX512 static void StoreTests(std::uint8_t* out, Test a, Test b) {
    _mm512_storeu_si512(out, _mm512_movm_epi8(Bits(a, b)));
  }
  TARNWICK_AVX512 static void StoreBytes(std::uint8_t* out, Words a, Words b) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm512_maskz_cvtepi16_epi8(allWords, a));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32), _mm512_maskz_cvtepi16_epi8(allWords, b));
  }
};

#undef TARNWICK_AVX2
#undef TARNWICK_AVX512

}  // namespace marks
