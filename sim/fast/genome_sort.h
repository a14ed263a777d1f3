// Ascending order of a generation's 100 genome values (gene j is bit j) by a sorting network: the
// fast run's stand-in for the stable record sort of SortByFitness, in two builds.
#pragma once

#include <cstdint>

using SortGenomesFunction = void (*)(const std::uint16_t* genomes, std::uint16_t* sorted);

void SortGenomesSse2(const std::uint16_t* genomes, std::uint16_t* sorted);
// Only on a processor with AVX2.
void SortGenomesAvx2(const std::uint16_t* genomes, std::uint16_t* sorted);
