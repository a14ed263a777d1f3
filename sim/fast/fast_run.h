// The fast form of the whole run: the same series, bit for bit, as RunSimulationPlain, from the
// children's draws made ahead in vectors (child_draws.h). Two builds of it, chosen at run time by
// the processor.
#pragma once

#include <cstdint>

#include "sim/load_series.h"

enum class RunPath { baseline, avx2 };

// True when this processor can take the AVX2 build.
bool Avx2Available();

// The run on the given build; RunPath::avx2 must only be asked for when Avx2Available().
// Like the plain run it starts from this thread's generator state, leaves it where the plain run
// would, and leaves the module state as the plain run does.
void RunSimulationFast(RunPath path, LoadSeries& series, std::int16_t cullCount,
                       std::int16_t mutationPercent, std::int16_t crossoverPercent);
