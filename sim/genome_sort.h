// Ascending order of a generation's 100 genome values (gene j is bit j), the fast run's stand-in
// for the stable record sort: counting passes on every x86-64, a sorting network with AVX2.
#pragma once

#include <cstdint>

using SortGenomesFunction = void (*)(const std::uint16_t* genomes, std::uint16_t* sorted);

void SortGenomesCounting(const std::uint16_t* genomes, std::uint16_t* sorted);
// Only on a processor with AVX2: the network's shuffles have no cheap form in SSE2.
void SortGenomesNetwork(const std::uint16_t* genomes, std::uint16_t* sorted);
