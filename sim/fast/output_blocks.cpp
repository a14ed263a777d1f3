// The block generator in three forms: plain, SSE2 (every x86-64) and AVX2 (chosen at run time).
// Consuming the outputs in their order is fast_run.cpp's business.
#include "sim/fast/output_blocks.h"

#include <immintrin.h>

#include "sim/fast/lcg_halves.h"
#include "sim/fast/lcg_jump.h"
#include "sim/random_state.h"

namespace {
// Lane l makes every 32nd output of the stream, so one application of this 32-step jump takes each
// lane to its place in the next block.
constexpr LcgJump ahead = LcgJumpBy(outputLanes);

// The two bits are independent: an output can carry both, 0xC0. The remainder runs from 0 to 99,
// so a percentage of 0 flips none and 100 flips every output. The vector forms below must give the
// same byte.
constexpr std::uint8_t Flags(std::int32_t r, std::int16_t mutationPercent, std::int16_t suspectLimit) {
  return static_cast<std::uint8_t>((r % 100 < mutationPercent ? flipFlag : 0) |
                                   (r >= suspectLimit ? suspectFlag : 0));
}

// 8 outputs of 16 bits to flags: r / 100 is (r * 5243) >> 19, exact for every r below 2^15.
inline __m128i FlagWords(__m128i r, __m128i hundred, __m128i mutation, __m128i suspectBelow, __m128i flip,
                         __m128i suspect) {
  // The high multiply already divides by 2^16, so a shift by 3 completes the 19. For r = 12345 the
  // product is 64724835, its high word 987, and 987 >> 3 = 123.
  const __m128i quotient = _mm_srli_epi16(_mm_mulhi_epu16(r, _mm_set1_epi16(5243)), 3);
  // The low 16 bits of the product suffice, since quotient * 100 never exceeds r: 12345 - 12300 =
  // 45.
  const __m128i remainder = _mm_sub_epi16(r, _mm_mullo_epi16(quotient, hundred));
  // The signed compares are exact because r stays below 2^15 and the remainder below 100. Each
  // compare gives all ones or zero, which the mask cuts down to its flag bit.
  return _mm_or_si128(_mm_and_si128(_mm_cmpgt_epi16(mutation, remainder), flip),
                      _mm_and_si128(_mm_cmpgt_epi16(r, suspectBelow), suspect));
}

// FlagWords on 16 outputs. It needs the target attribute of its caller, since the rest of the file
// is built without AVX2.
__attribute__((target("avx2"))) inline __m256i FlagWords256(__m256i r, __m256i mutation,
                                                            __m256i suspectBelow) {
  const __m256i quotient = _mm256_srli_epi16(_mm256_mulhi_epu16(r, _mm256_set1_epi16(5243)), 3);
  const __m256i remainder = _mm256_sub_epi16(r, _mm256_mullo_epi16(quotient, _mm256_set1_epi16(100)));
  return _mm256_or_si256(
      _mm256_and_si256(_mm256_cmpgt_epi16(mutation, remainder), _mm256_set1_epi16(flipFlag)),
      _mm256_and_si256(_mm256_cmpgt_epi16(r, suspectBelow), _mm256_set1_epi16(suspectFlag)));
}
}  // namespace

// A lane's state gives its output before it is stepped, so the states passed in belong to the
// first block itself. Whole blocks are written: a count that is not a multiple of 32 would run
// past it in values and flags. A count of 0 leaves the lanes as they were.
void MakeOutputsPlain(std::uint32_t* lanes, std::uint16_t* values, std::uint8_t* flags, int count,
                      std::int16_t mutationPercent, std::int16_t suspectLimit) {
  for (int at = 0; at < count; at += outputLanes) {
    for (int l = 0; l < outputLanes; ++l) {
      const std::int16_t r = LcgOutput(lanes[l]);
      values[at + l] = static_cast<std::uint16_t>(r);
      flags[at + l] = Flags(r, mutationPercent, suspectLimit);
      lanes[l] = ahead.Apply(lanes[l]);
    }
  }
}

// SSE2 has no 32-bit low multiply: the states are stepped as 16-bit halves (lcg_halves.h).
void MakeOutputsSse2(std::uint32_t* lanes, std::uint16_t* values, std::uint8_t* flags, int count,
                     std::int16_t mutationPercent, std::int16_t suspectLimit) {
  constexpr int vectors = outputLanes / 8;
  std::uint16_t lowHalves[outputLanes];
  std::uint16_t highHalves[outputLanes];
  for (int l = 0; l < outputLanes; ++l) {
    lowHalves[l] = static_cast<std::uint16_t>(lanes[l]);
    highHalves[l] = static_cast<std::uint16_t>(lanes[l] >> 16);
  }
  __m128i low[vectors];
  __m128i high[vectors];
  for (int v = 0; v < vectors; ++v) {
    low[v] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lowHalves + 8 * v));
    high[v] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(highHalves + 8 * v));
  }
  const LcgHalvesStep step(ahead);
  const __m128i hundred = _mm_set1_epi16(100);
  const __m128i mutation = _mm_set1_epi16(mutationPercent);
  // SSE2 compares words only for greater than, so r >= limit is tested as r > limit - 1.
  const __m128i suspectBelow = _mm_set1_epi16(static_cast<std::int16_t>(suspectLimit - 1));
  const __m128i flip = _mm_set1_epi16(flipFlag);
  const __m128i suspect = _mm_set1_epi16(suspectFlag);
  for (int at = 0; at < count; at += outputLanes) {
    __m128i flagWords[vectors];
    for (int v = 0; v < vectors; ++v) {
      // The output must be taken before Advance, which overwrites both halves.
      const __m128i words = LcgHalvesStep::Output(high[v]);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(values + at + 8 * v), words);
      flagWords[v] = FlagWords(words, hundred, mutation, suspectBelow, flip, suspect);
      step.Advance(low[v], high[v]);
    }
    // Two vectors of 8 flag words become 16 bytes in order. The pack has to be the unsigned one: a
    // signed pack would clamp 0x80 and 0xC0 to 0x7F.
    for (int v = 0; v < vectors; v += 2) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(flags + at + 8 * v),
                       _mm_packus_epi16(flagWords[v], flagWords[v + 1]));
    }
  }
  // The halves are joined again into whole states, so the next call can continue the stream, in
  // any of the three forms.
  for (int v = 0; v < vectors; ++v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lowHalves + 8 * v), low[v]);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(highHalves + 8 * v), high[v]);
  }
  for (int l = 0; l < outputLanes; ++l) {
    lanes[l] = (static_cast<std::uint32_t>(highHalves[l]) << 16) | lowHalves[l];
  }
}

__attribute__((target("avx2"))) void MakeOutputsAvx2(std::uint32_t* lanes, std::uint16_t* values,
                                                     std::uint8_t* flags, int count,
                                                     std::int16_t mutationPercent,
                                                     std::int16_t suspectLimit) {
  // AVX2 has a 32-bit low multiply, so the states stay whole, 8 to a vector.
  __m256i state[4];
  for (int v = 0; v < 4; ++v) {
    state[v] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes + 8 * v));
  }
  const __m256i a = _mm256_set1_epi32(static_cast<int>(ahead.a));
  const __m256i c = _mm256_set1_epi32(static_cast<int>(ahead.c));
  // Clearing the top bit keeps each output at 32767 or less, which the signed pack below passes
  // unchanged.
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
      // Both vectors are stepped only after their outputs have been packed.
      state[2 * w] = _mm256_add_epi32(_mm256_mullo_epi32(state[2 * w], a), c);
      state[2 * w + 1] = _mm256_add_epi32(_mm256_mullo_epi32(state[2 * w + 1], a), c);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(values + at + 16 * w), words[w]);
    }
    // This pack also works within 128-bit lanes, leaving the flags of outputs 0-7, 16-23, 8-15,
    // 24-31. The permute 0xD8 takes quarters 0, 2, 1, 3 and restores the order of values.
    const __m256i packed = _mm256_packus_epi16(FlagWords256(words[0], mutation, suspectBelow),
                                               FlagWords256(words[1], mutation, suspectBelow));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(flags + at), _mm256_permute4x64_epi64(packed, 0xD8));
  }
  for (int v = 0; v < 4; ++v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(lanes + 8 * v), state[v]);
  }
}
