// The genetic load of each generation of one simulation run: what the run fills and the graph
// draws.
#pragma once

#include <array>

#include "sim/model_sizes.h"

// Entry g is the genetic load (1 minus the mean fitness) of generation g.
using LoadSeries = std::array<float, generationCount>;
