// A vector the compiler may no longer treat as a constant: it would turn a multiplication of
// 16-bit lanes by 100 into five shifts and adds. An empty asm that claims to change it, in a
// register of the target's own kind (an SSE register on x86; WebAssembly has only locals).
#pragma once

#include <emmintrin.h>

inline __m128i OpaqueVector(__m128i a) {
#if defined(__wasm__)
  asm("" : "+r"(a));
#else
  asm("" : "+x"(a));
#endif
  return a;
}
