// The fast form of the whole run: the same series, bit for bit, as RunSimulationPlain, from the
// children's draws made ahead in vectors (child_draws.h). On x86 three builds of it, chosen at run
// time by the processor; in WebAssembly the SSE2 build alone (fast_builds.h).
#pragma once

#include <cstdint>

#include "sim/load_series.h"

enum class RunPath { Baseline, Avx2, Avx512 };

// True when this processor can take the AVX2 build.
bool Avx2Available();
// True when it has SSE4.1, which the 32-bit-lane shapes of the WebAssembly build need on x86: the
// tests check them there too. Always true in WebAssembly.
bool Sse41Available();
// True when this processor has AVX-512 F, BW and VL and the operating system saves their registers.
bool Avx512Available();
// True when this processor can take `path`'s build (the baseline always).
bool PathAvailable(RunPath path);
// The fastest build this processor can take that has been seen to equal the plain run.
RunPath FastestPath();

// The run on the given build; RunPath::Avx2 and RunPath::Avx512 only where available.
// Like the plain run it starts from this thread's generator state, leaves it where the plain run
// would, and leaves the module state as the plain run does.
void RunSimulationFast(RunPath path, LoadSeries& series, std::int16_t cullCount, std::int16_t mutationPercent,
                       std::int16_t crossoverPercent);
