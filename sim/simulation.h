// The population model and its generation cycle: populationSize genomes of geneCount genes bred
// for generationCount generations into a LoadSeries (sizes in model_sizes.h). Random decisions come
// from random.h; seeding is the caller's business.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "sim/load_series.h"
#include "sim/model_sizes.h"

// The mean's factor, 1/populationSize in single precision: the mean is the sum times it, not the
// sum over populationSize, and the two differ in the last bit. The golden series hold its bits;
// another population size means a new factor, and the table recorded again.
inline constexpr float meanFactor = 1.0f / populationSize;
static_assert(
    std::bit_cast<std::uint32_t>(meanFactor) == 0x3C23D70Au,
    "the golden series were recorded with the single-precision 0.01 (target tarnwick_golden_regen)");

// One genome: gene j (1 intact, 0 mutated) carries the weight 2^j.
struct Individual {
  std::int16_t genes[geneCount];
  float fitness;
};

// The module state of a run. Each thread has its own, so runs on different threads never meet.
struct SimulationState {
  // The current generation, sorted from SortByFitness on.
  std::array<Individual, populationSize> Population;
  // The children of one breeding; only their genes are used.
  std::array<Individual, populationSize> Offspring;
  std::int32_t fitnessDivisor;  // runFitnessDivisor during a run
  std::int16_t generation;      // 0 to generationCount - 1 during a run, generationCount after it
};

// This thread's module state.
SimulationState& Simulation();

// The whole run: fills every entry of series. cullCount 0 to cullCountMax; the percentages clamp
// at 0 and 100. Uses the fast path; the result is the same bit for bit as RunSimulationPlain.
void RunSimulation(LoadSeries& series, std::int16_t cullCount, std::int16_t mutationPercent,
                   std::int16_t crossoverPercent);

// The run step by step over the module state, as the model reads; the reference for the fast path.
void RunSimulationPlain(LoadSeries& series, std::int16_t cullCount, std::int16_t mutationPercent,
                        std::int16_t crossoverPercent);
// Either run, for the tests and benchmarks that take both.
using RunFunction = void (*)(LoadSeries&, std::int16_t, std::int16_t, std::int16_t);

void InitPopulation();
void ComputeFitness();
std::int32_t WeightSum(std::int16_t index);
void SortByFitness();
void BreedGeneration(std::int16_t cullCount, std::int16_t mutationPercent, std::int16_t crossoverPercent);
float MeanFitness();
