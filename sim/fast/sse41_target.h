// The attribute of every function that holds the 32-bit-lane shapes' SSE4.1 operations. On x86 it
// compiles them for SSE4.1, as the AVX2 builds are compiled for AVX2, so that the tests check them
// where the processor has it; the WebAssembly build compiles their files with -msse4.1 whole.
#pragma once

#if defined(__wasm__)
#define TARNWICK_SSE41
#else
#define TARNWICK_SSE41 __attribute__((target("sse4.1")))
#endif
