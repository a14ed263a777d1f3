// The generation cycle in its plain form, one step per operation over this thread's module state.
// The fast run (fast_run.cpp) must give the same bits; RunSimulation itself is defined there.
#include "sim/simulation.h"

#include <cmath>

#include "sim/random.h"

namespace {
thread_local SimulationState simulation{};
}  // namespace

SimulationState& Simulation() { return simulation; }

void RunSimulationPlain(LoadSeries& series, std::int16_t cullCount, std::int16_t mutationPercent,
                        std::int16_t crossoverPercent) {
  SimulationState& s = simulation;
  s.fitnessDivisor = static_cast<std::int32_t>(std::pow(2.0, static_cast<double>(geneCount)));
  // The fitness fields keep what they held; the first ComputeFitness overwrites them.
  InitPopulation();
  for (s.generation = 0; s.generation < generationCount; ++s.generation) {
    ComputeFitness();
    SortByFitness();
    BreedGeneration(cullCount, mutationPercent, crossoverPercent);
    // Breeding leaves the fitness fields alone: this is the mean of the parents' generation.
    const float mean = MeanFitness();
    series[s.generation] = static_cast<float>(1.0 - static_cast<double>(mean));
  }
}

void InitPopulation() {
  for (Individual& individual : simulation.Population) {
    for (std::int16_t& gene : individual.genes) {
      gene = 1;
    }
  }
}

void ComputeFitness() {
  for (std::int16_t i = 0; i < populationSize; ++i) {
    simulation.Population[i].fitness = static_cast<float>(static_cast<double>(WeightSum(i)) /
                                                          static_cast<double>(simulation.fitnessDivisor));
  }
}

std::int32_t WeightSum(std::int16_t index) {
  const Individual& individual = simulation.Population[index];
  std::int32_t sum = 0;
  for (std::int16_t j = 0; j < geneCount; ++j) {
    if (individual.genes[j] == 1) {
      sum += static_cast<std::int32_t>(std::pow(2.0, static_cast<double>(j)));
    }
  }
  return sum;
}

void SortByFitness() {
  auto& population = simulation.Population;
  for (std::int16_t i = 1; i < populationSize; ++i) {
    const Individual key = population[i];
    std::int16_t j = static_cast<std::int16_t>(i - 1);
    // Strictly greater: a record never passes one of equal fitness.
    while (j >= 0 && population[j].fitness > key.fitness) {
      population[j + 1] = population[j];
      --j;
    }
    population[j + 1] = key;
  }
}

void BreedGeneration(std::int16_t cullCount, std::int16_t mutationPercent, std::int16_t crossoverPercent) {
  auto& population = simulation.Population;
  auto& offspring = simulation.Offspring;
  const std::int16_t parentCount = static_cast<std::int16_t>(populationSize - cullCount);
  for (std::int16_t i = 0; i < populationSize; ++i) {
    bool crossed = true;
    if (crossoverPercent < hundredPercent) {
      // Drawn even when crossoverPercent is 0 or less, so the stream moves on regardless.
      crossed = RandomBelow(hundredPercent) < crossoverPercent;
    }
    const std::int16_t p1 = static_cast<std::int16_t>(cullCount + RandomBelow(parentCount));
    const std::int16_t p2 = crossed ? static_cast<std::int16_t>(cullCount + RandomBelow(parentCount)) : p1;
    Individual& child = offspring[i];
    for (std::int16_t k = 0; k < geneCount / 2; ++k) {
      child.genes[k] = population[p1].genes[k];
    }
    for (std::int16_t k = geneCount / 2; k < geneCount; ++k) {
      child.genes[k] = population[p2].genes[k];
    }
    for (std::int16_t k = 0; k < geneCount; ++k) {
      if (RandomBelow(hundredPercent) < mutationPercent) {
        child.genes[k] = static_cast<std::int16_t>(1 - child.genes[k]);
      }
    }
  }
  // Only now do the children replace their parents: no child is a parent in its own breeding.
  for (std::int16_t i = 0; i < populationSize; ++i) {
    for (std::int16_t k = 0; k < geneCount; ++k) {
      population[i].genes[k] = offspring[i].genes[k];
    }
  }
}

float MeanFitness() {
  double sum = 0.0;
  for (const Individual& individual : simulation.Population) {
    sum += static_cast<double>(individual.fitness);
  }
  // A product with the single-precision 0.01 (meanFactor), not a quotient by the population size.
  return static_cast<float>(sum * static_cast<double>(meanFactor));
}
