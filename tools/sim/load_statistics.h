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

// The q-quantile (0 to 1) of ascending `sorted`, at position (n - 1) x q between its two
// neighbouring order statistics, as the common numerical libraries do by default. Needs n > 0.
double Percentile(std::span<const float> sorted, double q);

// The same quantile of unsorted `values`, found by selection; reorders them.
double SelectPercentile(std::span<float> values, double q);

// The mean over `values` in index order, so the same values in the same order give the same bits.
double Mean(std::span<const float> values);

// Ascending order by a radix sort over the bit patterns: the same order as a comparison sort for
// every value but NaN, in a few passes over the data.
void SortLoads(std::span<float> values);

// Every statistic of `values` (n > 0); sorts them in place.
LoadStatistics Summarise(std::span<float> values);
