// The operations on 16 16-bit words that both producers' AVX2 shapes take (crossed_lanes_avx2.h,
// mark_lanes_avx.h), as sse2_words.h has them for SSE2. Only for the x86 build's AVX2 producers.
#pragma once

#include <immintrin.h>

#include <cstdint>

#define TARNWICK_AVX2_WORDS __attribute__((target("avx2")))

struct Avx2Words {
  using Words = __m256i;

  TARNWICK_AVX2_WORDS static Words Set(std::int32_t v) {
    return _mm256_set1_epi16(static_cast<std::int16_t>(v));
  }
  // A vector the compiler may no longer treat as a constant: it would turn a multiplication of
  // 16-bit lanes by 100 into five shifts and adds.
  TARNWICK_AVX2_WORDS static Words Opaque(Words a) {
    asm("" : "+x"(a));
    return a;
  }
  TARNWICK_AVX2_WORDS static Words Add(Words a, Words b) { return _mm256_add_epi16(a, b); }
  TARNWICK_AVX2_WORDS static Words Sub(Words a, Words b) { return _mm256_sub_epi16(a, b); }
  TARNWICK_AVX2_WORDS static Words And(Words a, Words b) { return _mm256_and_si256(a, b); }
  TARNWICK_AVX2_WORDS static Words MulLow(Words a, Words b) { return _mm256_mullo_epi16(a, b); }
  TARNWICK_AVX2_WORDS static Words MulHigh(Words a, Words b) { return _mm256_mulhi_epu16(a, b); }
  TARNWICK_AVX2_WORDS static Words ShiftRight(Words a, __m128i count) { return _mm256_srl_epi16(a, count); }
  TARNWICK_AVX2_WORDS static Words Greater(Words a, Words b) { return _mm256_cmpgt_epi16(a, b); }
};

#undef TARNWICK_AVX2_WORDS
