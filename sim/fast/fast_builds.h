// The vector builds of the fast run's three producers, and the one each path takes. Which builds
// exist is the target's business: run_paths_x86.cpp asks the processor, run_paths_wasm.cpp has
// the SSE2 build alone (WebAssembly SIMD through emscripten's SSE2 header).
#pragma once

#include "sim/fast/breed.h"
#include "sim/fast/child_draws.h"
#include "sim/fast/fast_run.h"
#include "sim/fast/genome_sort.h"
#include "sim/fast/stream_marks.h"

struct FastBuild {
  DrawChildrenFunction drawCrossed;
  MakeMarksFunction makeMarks;
  SortGenomesFunction sort;
  BreedFunction breed;
};

// The build that `path` runs on; a path the target lacks runs on the SSE2 build.
const FastBuild& BuildOf(RunPath path);
