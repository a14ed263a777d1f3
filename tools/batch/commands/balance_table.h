// The mutation-selection balance: for every mutation percentage 0 to 100, the mean and the 5th and
// 95th percentiles of the load over generations G to 99 of every seed's run, pooled; and its CSV
// and JSON text.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "sim/model_sizes.h"
#include "tools/batch/cli/batch_arguments.h"
#include "tools/batch/engine/cells_engine.h"

class ProgressBar;

struct BalanceRow {
  std::int16_t mutationPercent;
  double mean;
  double p5;
  double p95;
};

// A row for every mutation percentage, 0 to 100 both included.
using BalanceTable = std::array<BalanceRow, hundredPercent + 1>;

// Each percentage is made whole by one thread, so the thread count changes no bit. Every run
// advances `progress`.
BalanceTable ComputeBalance(const BatchArguments& batch, std::int16_t fromGeneration, ProgressBar* progress);

// The header "mutation_percent,mean,p5,p95", then one line per percentage.
std::string BalanceCsv(const BalanceTable& table);
std::string BalanceJson(const BatchArguments& batch, std::int16_t fromGeneration, const BalanceTable& table);
