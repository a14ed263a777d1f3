// The page's run facts: the rate text that reproduces the stored rate, the command line, and the
// CSV, which must be tarnwick-sim series' output for the same rate and seed.
#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string_view>

#include "app/web/run_report.h"
#include "experiment/rate_text.h"
#include "sim/random.h"
#include "sim/simulation.h"
#include "tools/batch/commands/series_command.h"

namespace {

// Each row parses a typed rate to a float and turns that float back into text, so spellings that
// store the same value must give one text: "0.10" and "0.1" both come back as "0.1", and "00.5"
// loses its extra zero.
TEST(RunReport, RateTextIsTheShortestTextStoredAsTheSameRate) {
  struct Row {
    const char* typed;
    const char* text;
  };
  const Row rows[] = {
      {"0.1", "0.1"},          {"0.10", "0.1"},          {".29", "0.29"}, {"0", "0"},
      {"1.00", "1"},           {"0.000001", "0.000001"}, {"00.5", "0.5"}, {"0.123456", "0.123456"},
      {"0.999999", "0.999999"}};
  for (const Row& row : rows) {
    const std::optional<float> rate = ParseRateText(row.typed);
    ASSERT_TRUE(rate) << row.typed;
    EXPECT_EQ(RateText(*rate), std::optional<std::string>(row.text)) << row.typed;
  }
  EXPECT_EQ(RateText(0.1234567F), std::nullopt) << "no text of 8 characters stores it";
}

TEST(RunReport, CsvAndCommandAreTheBatchCommandsForTheSameRun) {
  // 0.29 is the telling rate: it is stored just below 0.29, so its percentage is 28 and not 29.
  // Rate 1 with seed 0 covers the top of the rate range and the bottom of the seed range.
  for (const auto& [typed, seed] : {std::pair{"0.1", 345}, std::pair{"0.29", 1234}, std::pair{"1", 0}}) {
    const float rate = *ParseRateText(typed);
    LoadSeries series{};
    // The generator's state lives outside the series, so it is seeded directly before the run; any
    // draw in between would change the loads.
    SeedRandom(static_cast<std::uint16_t>(seed));
    // 100.0 is a double, and that matters: 0.29F times 100.0 is about 28.9999992 and truncates to
    // 28, while the same product in single precision would round to 29.
    RunSimulation(series, 20, static_cast<std::int16_t>(rate * 100.0), 100);
    const RunReport report = MakeRunReport(static_cast<std::uint16_t>(seed), rate, series);

    const std::string seedText = std::to_string(seed);
    // The views borrow from report.rateText and seedText, which is why the seed's text is a named
    // string that outlives the call. The word "series" is left out because the command function
    // takes only what follows it.
    const std::array<std::string_view, 4> args{"--rate", report.rateText, "--seed", seedText};
    std::ostringstream out, err;
    ASSERT_EQ(RunSeriesCommand(args, out, err), 0) << err.str();
    EXPECT_EQ(report.csv, out.str()) << typed;
    EXPECT_EQ(report.command, "tarnwick-sim series --rate " + report.rateText + " --seed " + seedText);
    EXPECT_EQ(report.mutationPercent, static_cast<std::int16_t>(rate * 100.0));
  }
}

}  // namespace
