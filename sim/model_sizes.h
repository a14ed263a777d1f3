// The model's sizes: the population, a genome's genes, the generations of a run. Every array,
// bound and loop of the model, its fast form and the tools is written from these, so that a size
// changes in one place (the fast form's own limits stand in sim/fast/fast_limits.h).
#pragma once

#include <cstdint>

inline constexpr std::int16_t populationSize = 100;
inline constexpr std::int16_t geneCount = 16;
inline constexpr std::int16_t generationCount = 100;

// The whole of a chance given in percent: a draw below it decides one. Also 100, never a size.
inline constexpr std::int16_t hundredPercent = 100;

// cullCount runs from 0 to this, so that parents are drawn below a bound from 1 to populationSize.
inline constexpr std::int16_t cullCountMax = populationSize - 1;

// The fitness divisor of a run, 2^geneCount: a genome's weight sum over it is its fitness, below 1.
inline constexpr std::int32_t runFitnessDivisor = std::int32_t{1} << geneCount;
