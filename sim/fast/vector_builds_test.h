// The vector builds that the fast form's tests check one by one, one test each: its name in the
// test's title, whether this processor runs it, and what it lacks when it does not, which the test
// gives as its reason to skip.
#pragma once

#include "sim/fast/fast_run.h"

struct VectorBuild {
  const char* name;  // letters and digits only: it ends a test's name
  bool (*available)();
  const char* lacking;
};

inline bool OnEveryProcessor() { return true; }

inline constexpr VectorBuild kSse2Build{"SSE2", &OnEveryProcessor, ""};
// The WebAssembly build's shapes, with 32-bit state lanes.
inline constexpr VectorBuild kSse41Build{"SSE41Lanes", &Sse41Available, "this processor has no SSE4.1"};
inline constexpr VectorBuild kAvx2Build{"AVX2", &Avx2Available, "this processor has no AVX2"};
inline constexpr VectorBuild kAvx512Build{
    "AVX512", &Avx512Available,
    "this processor has no AVX-512 F, BW and VL, or the operating system does not save their registers"};
