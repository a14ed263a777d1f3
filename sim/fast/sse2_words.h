// The operations on 8 16-bit words that both producers' SSE2 shapes take (crossed_lanes.h,
// mark_lanes.h): the tests and divisions of generator outputs. The WebAssembly build takes them
// through emscripten's SSE2 header.
#pragma once

#include <emmintrin.h>

#include <cstdint>

struct Sse2Words {
  using Words = __m128i;

  static Words Set(std::int32_t v) { return _mm_set1_epi16(static_cast<std::int16_t>(v)); }
  // A vector the compiler may no longer treat as a constant: it would turn a multiplication of
  // 16-bit lanes by 100 into five shifts and adds. An empty asm that claims to change it, in a
  // register of the target's own kind (an SSE register on x86; WebAssembly has only locals).
  static Words Opaque(Words a) {
#if defined(__wasm__)
    asm("" : "+r"(a));
#else
    asm("" : "+x"(a));
#endif
    return a;
  }
  static Words Add(Words a, Words b) { return _mm_add_epi16(a, b); }
  static Words Sub(Words a, Words b) { return _mm_sub_epi16(a, b); }
  static Words And(Words a, Words b) { return _mm_and_si128(a, b); }
  static Words MulLow(Words a, Words b) { return _mm_mullo_epi16(a, b); }
  static Words MulHigh(Words a, Words b) { return _mm_mulhi_epu16(a, b); }
  // By a count the loop does not change. In WebAssembly the count is made anew inside the loop:
  // hoisted out of it as a vector, clang 14's backend no longer sees one count for all lanes and
  // shifts each lane on its own, in scalar code.
  static Words ShiftRight(Words a, __m128i count) {
#if defined(__wasm__)
    int bits = _mm_cvtsi128_si32(count);
    asm volatile("" : "+r"(bits));
    return wasm_u16x8_shr(a, static_cast<std::uint32_t>(bits));
#else
    return _mm_srl_epi16(a, count);
#endif
  }
  static Words Greater(Words a, Words b) { return _mm_cmpgt_epi16(a, b); }
};
