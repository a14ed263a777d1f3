// A benchmark of one of the fast builds, skipped with its reason where this processor cannot take it.
#pragma once

#include <benchmark/benchmark.h>

#include "sim/fast/fast_run.h"

// True, with the benchmark marked skipped, when the processor lacks `path`'s build.
inline bool SkipUnavailable(benchmark::State& state, RunPath path) {
  if (PathAvailable(path)) return false;
  state.SkipWithError(path == RunPath::Avx2 ? "no AVX2 on this processor" : "no AVX-512 on this processor");
  return true;
}
