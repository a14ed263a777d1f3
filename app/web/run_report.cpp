// The run's facts for the page, through the rate rule and the batch command's own CSV writer.
#include "app/web/run_report.h"

#include <bit>
#include <cstdio>

#include "experiment/rate_text.h"
#include "experiment/run_arguments.h"
#include "experiment/series_output.h"

std::optional<std::string> RateText(float rate) {
  // Fewest decimals first, so the first match is the shortest: 0.25 fails as "0" and "0.2", then
  // returns as "0.25". The 2 leaves room for one digit and the point.
  for (int digits = 0; digits <= kMaxRateTextLength - 2; ++digits) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", digits, static_cast<double>(rate));
    const std::optional<float> back = ParseRateText(text);
    // Comparing bits demands the very same float, and tells 0.0 from -0.0, which == would not.
    if (back && std::bit_cast<std::uint32_t>(*back) == std::bit_cast<std::uint32_t>(rate)) return text;
  }
  return std::nullopt;
}

RunReport MakeRunReport(std::uint16_t seed, float rate, const LoadSeries& series) {
  RunReport r;
  r.seed = seed;
  r.rate = rate;
  r.mutationPercent = MutationPercent(rate);
  r.rateText = RateText(rate).value_or(FormatReal(rate));
  // The command and the CSV share this one rateText, so it must be set before both.
  r.command = "tarnwick-sim series --rate " + r.rateText + " --seed " + std::to_string(seed);
  const SeriesRun run{
      r.rateText, rate, r.mutationPercent, seed, kExperimentCullCount, kExperimentCrossoverPercent, series};
  r.csv = SeriesCsv(run);
  return r;
}
