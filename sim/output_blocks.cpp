// The block generator in three forms: plain, SSE2 (every x86-64) and AVX2 (chosen at run time).
// Consuming the outputs in their order is fast_run.cpp's business.
#include "sim/output_blocks.h"

#include <immintrin.h>

#include "sim/lcg_jump.h"
#include "sim/random_state.h"

namespace {
// Fills arrays with generator outputs and a flag byte for each, working on 32 states side by side.
// Each pass reads one output from every lane and then moves that lane on by the jump, so lane l
// supplies entries l, l + 32, l + 64 and so on. For the entries to follow the stream's order, the
// lanes must hold consecutive states on entry. The moved states are written back, so the next call
// continues where this one stopped.
constexpr LcgJump ahead = LcgJumpBy(outputLanes);

// The two flags are independent. With mutationPercent 10 and suspectLimit 32700, the output 32700
// has remainder 0 and gets both, while 32699 has remainder 99 and gets neither.
constexpr std::uint8_t Flags(std::int32_t r, std::int16_t mutationPercent,
                             std::int16_t suspectLimit) {
  return static_cast<std::uint8_t>((r % 100 < mutationPercent ? flipFlag : 0) |
                                   (r >= suspectLimit ? suspectFlag : 0));
}

// 8 outputs of 16 bits to flags: r / 100 is (r * 5243) >> 19, exact for every r below 2^15.
inline __m128i FlagWords(__m128i r, __m128i hundred, __m128i mutation, __m128i suspectBelow,
                         __m128i flip, __m128i suspect) {
  // The high half of the product is already a shift by 16, and 3 more make 19. For r = 32767 the
  // high half is 2621, the quotient 327 and the remainder 67; for r = 100 the product 524300 just
  // passes 2^19, giving 1.
  const __m128i quotient = _mm_srli_epi16(_mm_mulhi_epu16(r, _mm_set1_epi16(5243)), 3);
  const __m128i remainder = _mm_sub_epi16(r, _mm_mullo_epi16(quotient, hundred));
  // The comparisons are signed, which is right because outputs stay below 2^15. Each yields all
  // ones or zero, so the AND leaves the flag or nothing.
  return _mm_or_si128(_mm_and_si128(_mm_cmpgt_epi16(mutation, remainder), flip),
                      _mm_and_si128(_mm_cmpgt_epi16(r, suspectBelow), suspect));
}

// The low 32 bits of each lane's product; SSE2 has only the even-lane 64-bit product.
inline __m128i MultiplyLow(__m128i x, __m128i factor) {
  // This multiplies lanes 0 and 2; the shift below brings lanes 1 and 3 into their places. The
  // factor needs no shift, as it must hold the same value in every lane.
  const __m128i even = _mm_mul_epu32(x, factor);
  const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(x, 32), factor);
  // Each shuffle gathers the low halves of its two products, and the unpack interleaves them back
  // into lane order 0, 1, 2, 3.
  return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, 0x08), _mm_shuffle_epi32(odd, 0x08));
}

// The same arithmetic on 16 outputs. The target attribute allows AVX2 instructions in this
// function alone, so it may be called only where the processor has them.
__attribute__((target("avx2"))) inline __m256i FlagWords256(__m256i r, __m256i mutation,
                                                            __m256i suspectBelow) {
  const __m256i quotient = _mm256_srli_epi16(_mm256_mulhi_epu16(r, _mm256_set1_epi16(5243)), 3);
  const __m256i remainder =
      _mm256_sub_epi16(r, _mm256_mullo_epi16(quotient, _mm256_set1_epi16(100)));
  return _mm256_or_si256(
      _mm256_and_si256(_mm256_cmpgt_epi16(mutation, remainder), _mm256_set1_epi16(flipFlag)),
      _mm256_and_si256(_mm256_cmpgt_epi16(r, suspectBelow), _mm256_set1_epi16(suspectFlag)));
}
}  // namespace

// Works in whole passes: a count of 33 writes 64 entries, so both arrays need room up to the next
// multiple of outputLanes. A count of 0 writes nothing and leaves the lanes as they were.
void MakeOutputsPlain(std::uint32_t* lanes, std::uint16_t* values, std::uint8_t* flags, int count,
                      std::int16_t mutationPercent, std::int16_t suspectLimit) {
  for (int at = 0; at < count; at += outputLanes) {
    for (int l = 0; l < outputLanes; ++l) {
      // The output is read before the lane moves, so the states passed in supply the first entries
      // themselves.
      const std::int16_t r = LcgOutput(lanes[l]);
      values[at + l] = static_cast<std::uint16_t>(r);
      flags[at + l] = Flags(r, mutationPercent, suspectLimit);
      lanes[l] = ahead.Apply(lanes[l]);
    }
  }
}

void MakeOutputsSse2(std::uint32_t* lanes, std::uint16_t* values, std::uint8_t* flags, int count,
                     std::int16_t mutationPercent, std::int16_t suspectLimit) {
  __m128i state[8];
  for (int v = 0; v < 8; ++v) {
    state[v] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes + 4 * v));
  }
  const __m128i a = _mm_set1_epi32(static_cast<int>(ahead.a));
  const __m128i c = _mm_set1_epi32(static_cast<int>(ahead.c));
  // The shift by 16 leaves the state's bit 31 at bit 15. Unmasked, it would make a value above
  // 32767, which the signed pack would clamp.
  const __m128i low15 = _mm_set1_epi32(0x7FFF);
  const __m128i hundred = _mm_set1_epi16(100);
  const __m128i mutation = _mm_set1_epi16(mutationPercent);
  // There is only a greater-than comparison, so r >= limit becomes r > limit - 1: for 32700 the
  // bound is 32699.
  const __m128i suspectBelow = _mm_set1_epi16(static_cast<std::int16_t>(suspectLimit - 1));
  const __m128i flip = _mm_set1_epi16(flipFlag);
  const __m128i suspect = _mm_set1_epi16(suspectFlag);
  for (int at = 0; at < count; at += outputLanes) {
    // Each half makes 16 outputs, enough to fill one register of flag bytes. Half 1 with w = 0
    // takes state[4] and state[5], lanes 16 to 23, and stores at offset 16.
    for (int half = 0; half < 2; ++half) {
      __m128i words[2];
      __m128i flagWords[2];
      for (int w = 0; w < 2; ++w) {
        __m128i& s0 = state[4 * half + 2 * w];
        __m128i& s1 = state[4 * half + 2 * w + 1];
        // Outputs are below 2^15, so the signed pack never saturates.
        words[w] = _mm_packs_epi32(_mm_and_si128(_mm_srli_epi32(s0, 16), low15),
                                   _mm_and_si128(_mm_srli_epi32(s1, 16), low15));
        s0 = _mm_add_epi32(MultiplyLow(s0, a), c);
        s1 = _mm_add_epi32(MultiplyLow(s1, a), c);
        flagWords[w] = FlagWords(words[w], hundred, mutation, suspectBelow, flip, suspect);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(values + at + 16 * half + 8 * w), words[w]);
      }
      _mm_storeu_si128(reinterpret_cast<__m128i*>(flags + at + 16 * half),
                       _mm_packus_epi16(flagWords[0], flagWords[1]));
    }
  }
  // Without this the next call would repeat the same outputs.
  for (int v = 0; v < 8; ++v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes + 4 * v), state[v]);
  }
}

// Must give the same entries and final lanes as the other forms, here with eight lanes to a
// register.
__attribute__((target("avx2"))) void MakeOutputsAvx2(std::uint32_t* lanes, std::uint16_t* values,
                                                     std::uint8_t* flags, int count,
                                                     std::int16_t mutationPercent,
                                                     std::int16_t suspectLimit) {
  __m256i state[4];
  for (int v = 0; v < 4; ++v) {
    state[v] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes + 8 * v));
  }
  const __m256i a = _mm256_set1_epi32(static_cast<int>(ahead.a));
  const __m256i c = _mm256_set1_epi32(static_cast<int>(ahead.c));
  const __m256i low15 = _mm256_set1_epi32(0x7FFF);
  const __m256i mutation = _mm256_set1_epi16(mutationPercent);
  const __m256i suspectBelow = _mm256_set1_epi16(static_cast<std::int16_t>(suspectLimit - 1));
  for (int at = 0; at < count; at += outputLanes) {
    __m256i words[2];
    for (int w = 0; w < 2; ++w) {
      // The in-lane pack interleaves 64-bit quarters; the permute puts them back in order.
      words[w] = _mm256_permute4x64_epi64(
          _mm256_packs_epi32(_mm256_and_si256(_mm256_srli_epi32(state[2 * w], 16), low15),
                             _mm256_and_si256(_mm256_srli_epi32(state[2 * w + 1], 16), low15)),
          0xD8);
      // AVX2 has the low 32-bit product as one instruction, so MultiplyLow is not needed.
      state[2 * w] = _mm256_add_epi32(_mm256_mullo_epi32(state[2 * w], a), c);
      state[2 * w + 1] = _mm256_add_epi32(_mm256_mullo_epi32(state[2 * w + 1], a), c);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(values + at + 16 * w), words[w]);
    }
    const __m256i packed = _mm256_packus_epi16(FlagWords256(words[0], mutation, suspectBelow),
                                               FlagWords256(words[1], mutation, suspectBelow));
    // The byte pack also works within 128-bit halves and leaves the flags of entries 0-7, 16-23,
    // 8-15, 24-31; swapping the middle quarters lines them up with values.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(flags + at),
                        _mm256_permute4x64_epi64(packed, 0xD8));
  }
  for (int v = 0; v < 4; ++v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(lanes + 8 * v), state[v]);
  }
}
