// Statistics of many loads: the mean and population standard deviation in double precision, and
// percentiles by linear interpolation between order statistics. Where the loads come from is the
// commands' business.
#pragma once

#include <span>

struct LoadStatistics {
  double mean;
  double sd;  // population form: divided by the number of values
  double min;
  double p5;
  double p25;
  double median;
  double p75;
  double p95;
  double max;
};

// out[i] is the qs[i]-quantile (0 to 1) of unordered `values` (n > 0), at position (n - 1) x q
// between its two neighbouring order statistics, as the common numerical libraries do by default.
// The values are neither sorted nor moved.
void Percentiles(std::span<const float> values, std::span<const double> qs, std::span<double> out);

// The mean over `values` in index order, so the same values in the same order give the same bits.
double Mean(std::span<const float> values);

// The population standard deviation of `values` about their `mean`, in two passes.
double StandardDeviation(std::span<const float> values, double mean);

// Every statistic of `values` (n > 0).
LoadStatistics Summarise(std::span<const float> values);
