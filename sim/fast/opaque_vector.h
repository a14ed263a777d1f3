// A vector the compiler may no longer treat as a constant: it would turn a multiplication of
// 16-bit lanes by 100 into five shifts and adds. An empty asm that claims to change it, in a
// register of the target's own kind (an SSE register on x86; WebAssembly has only locals).
#pragma once

#include <emmintrin.h>

#include <cstdint>

inline __m128i OpaqueVector(__m128i a) {
#if defined(__wasm__)
  asm("" : "+r"(a));
#else
  asm("" : "+x"(a));
#endif
  return a;
}

// 16-bit lanes shifted right by a count the loop does not change. In WebAssembly the count is
// made anew inside the loop: hoisted out of it as a vector, clang 14's backend no longer sees one
// count for all lanes and shifts each lane on its own, in scalar code.
inline __m128i ShiftWordsRight(__m128i a, __m128i count) {
#if defined(__wasm__)
  int bits = _mm_cvtsi128_si32(count);
  asm volatile("" : "+r"(bits));
  return wasm_u16x8_shr(a, static_cast<std::uint32_t>(bits));
#else
  return _mm_srl_epi16(a, count);
#endif
}
