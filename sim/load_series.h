// The genetic load of each generation of one simulation run: what the run fills and the graph
// draws.
#pragma once

#include <array>

// Entry g is the genetic load (1 minus the mean fitness) of generation g, 0 to 99.
using LoadSeries = std::array<float, 100>;
