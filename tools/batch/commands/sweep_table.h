// The sweep's table: per generation, the statistics of that generation's load over every seed of
// the range, and its CSV and JSON text. Making the runs is seed_runs.h's.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "experiment/statistics/load_statistics.h"
#include "sim/model_sizes.h"
#include "tools/batch/cli/batch_arguments.h"
#include "tools/batch/engine/seed_runs.h"

using SweepTable = std::array<LoadStatistics, generationCount>;

// Each generation is summarised whole by one thread, so the thread count changes no bit.
SweepTable SweepStatistics(const GenerationLoads& loads, std::int32_t threads);

// What the JSON form tells beside the table.
struct SweepDescription {
  std::string rateText;
  float rate;
  std::int16_t mutationPercent;
  BatchArguments batch;
};

// The header "generation,mean,sd,min,p5,p25,median,p75,p95,max", then one line per generation.
std::string SweepCsv(const SweepTable& table);
std::string SweepJson(const SweepDescription& description, const SweepTable& table);
