// The population model and its generation cycle: 100 genomes of 16 genes bred for 100 generations
// into a LoadSeries. Random decisions come from random.h; seeding is the caller's business.
#pragma once

#include <array>
#include <cstdint>

#include "sim/load_series.h"

inline constexpr std::int16_t populationSize = 100;
inline constexpr std::int16_t geneCount = 16;
inline constexpr std::int16_t generationCount = 100;
// The fitness divisor of a run, 2^16: a genome's weight sum over it is its fitness, below 1.
inline constexpr std::int32_t runFitnessDivisor = 65536;

// One genome: gene j (1 intact, 0 mutated) carries the weight 2^j.
struct Individual {
  std::int16_t genes[16];
  float fitness;
};

// The module state of a run. Each thread has its own, so runs on different threads never meet.
struct SimulationState {
  std::array<Individual, 100> Population;  // the current generation, sorted from SortByFitness on
  std::array<Individual, 100> Offspring;   // the children of one breeding; only their genes are used
  std::int32_t fitnessDivisor;             // runFitnessDivisor during a run
  std::int16_t generation;                 // 0 to 99 during a run, 100 after it
};

// This thread's module state.
SimulationState& Simulation();

// The whole run: fills entries 0 to 99 of series. cullCount 0 to 99; the percentages clamp at 0
// and 100. Uses the fast path; the result is the same bit for bit as RunSimulationPlain.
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
