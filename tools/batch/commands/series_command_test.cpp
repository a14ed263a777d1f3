// tarnwick-sim series in-process: its CSV and JSON against the simulation itself, bit for bit, and
// every bad argument refused with its message, status 2 and nothing printed on stdout.
#include "tools/batch/commands/series_command.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "experiment/rate_text.h"
#include "experiment/run_arguments.h"
#include "sim/golden_series.h"
#include "sim/random.h"
#include "sim/simulation.h"
#include "tools/batch/batch_test_support.h"

namespace {

using batch_testing::Result;
using batch_testing::Sim;

// One run's arguments. The rate is only a view, so the text it points to must outlive the case;
// the golden test points it at a local buffer.
struct Case {
  std::string_view rate;
  std::uint16_t seed;
  std::int16_t cull;
  std::int16_t crossover;
};

// What the program's own code makes of the case.
LoadSeries Expected(const Case& c) {
  // Goes straight to the simulation without the command, so a mistake in how the command passes
  // its arguments on shows up as a difference.
  LoadSeries series{};
  SeedRandom(c.seed);
  RunSimulation(series, c.cull, MutationPercent(ParseRateText(c.rate).value()), c.crossover);
  return series;
}

// GoogleTest finds this through the namespace of Case, so the two must stay together. Without it a
// failing parameter would be shown as raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.rate << " seed " << c.seed << " cull " << c.cull << " crossover " << c.crossover;
}

// series with every argument of the case given.
Result SimCase(const Case& c, std::string_view format) {
  // Cull and crossover are passed even when they equal the defaults, so each case also goes
  // through their parsing.
  const std::string seed = std::to_string(c.seed);
  const std::string cull = std::to_string(c.cull);
  const std::string crossover = std::to_string(c.crossover);
  return Sim({"series", "--rate", std::string(c.rate), "--seed", seed, "--cull", cull, "--crossover",
              crossover, "--format", std::string(format)});
}

// Comparing patterns is stricter than comparing floats: 0.0 and -0.0 differ here, and a NaN equals
// itself.
std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }

// The rows sit on the edges of the arguments: seeds 0 and 65535, cull 0 and 99, crossover 0 and
// 100. "00000001" uses all 8 characters allowed and means 100 percent; ".7" has no whole part and
// is stored just below 0.7, so it runs as 69 percent.
const Case kCases[] = {
    {"0.10", 1, 20, 100},        {"0.29", 65535, 20, 100},  {".7", 0, 20, 100},
    {"00000001", 4242, 20, 100}, {"0.123456", 31337, 0, 0}, {"0.05", 7, 99, 50},
};

// The loads of a CSV output as float bits, after checking its form line by line: the header, then
// "g,LOAD,0xBITS" for g = 0 to 99, where LOAD reads back to exactly BITS, and nothing more.
std::vector<std::uint32_t> CsvBits(const std::string& csv) {
  // The pattern must be exactly eight upper-case digits. The load may be any text without a comma,
  // because it is judged below by the float it reads back to.
  const std::regex line(R"((\d+),([^,]+),0x([0-9A-F]{8}))");
  std::vector<std::uint32_t> bits;
  std::istringstream text(csv);
  std::string row;
  EXPECT_TRUE(std::getline(text, row) && row == "generation,load,bits") << row;
  while (std::getline(text, row)) {
    std::smatch parts;
    // bits.size() is the number of rows accepted so far and so the generation expected next: after
    // three rows the fourth must start with "3". Comparing as text also refuses "03".
    if (!std::regex_match(row, parts, line) || parts[1].str() != std::to_string(bits.size())) {
      ADD_FAILURE() << "line " << bits.size() + 1 << ": " << row;
      // The empty result makes the caller's comparison fail too, instead of comparing a shortened
      // series.
      return {};
    }
    auto pattern = static_cast<std::uint32_t>(std::stoul(parts[3].str(), nullptr, 16));
    // Nine significant digits are enough to identify any single-precision value, so the decimal
    // column must give back the pattern exactly, not nearly.
    EXPECT_EQ(Bits(std::strtof(parts[2].str().c_str(), nullptr)), pattern) << row;
    bits.push_back(pattern);
  }
  EXPECT_EQ(bits.size(), 100U);
  // getline reads a last row the same way with or without its newline, so the ending needs a check
  // of its own.
  EXPECT_EQ(csv.back(), '\n');
  return bits;
}

// The loads of a JSON output as float bits, the printed value and the pattern agreeing.
std::vector<std::uint32_t> JsonBits(const nlohmann::json& doc) {
  std::vector<std::uint32_t> bits;
  for (const nlohmann::json& entry : doc.at("series")) {
    // Counting along with the entries proves that the generations start at 0, are in order and
    // have no gaps.
    EXPECT_EQ(entry.at("generation"), bits.size());
    // With base 16, stoul accepts a leading 0x, so the printed pattern can be read as it stands.
    auto pattern = static_cast<std::uint32_t>(std::stoul(entry.at("bits").get<std::string>(), nullptr, 16));
    // The JSON number is read as a double and has to be narrowed before its pattern can be
    // compared with a float's.
    EXPECT_EQ(Bits(static_cast<float>(entry.at("load").get<double>())), pattern);
    bits.push_back(pattern);
  }
  return bits;
}

std::vector<std::uint32_t> AllBits(const LoadSeries& series) {
  std::vector<std::uint32_t> bits;
  for (float load : series) {
    bits.push_back(Bits(load));
  }
  return bits;
}

// Empty on purpose: the base class supplies GetParam, and both tests below run once for each row
// of kCases.
class SeriesCase : public ::testing::TestWithParam<Case> {};

TEST_P(SeriesCase, CsvIsTheSimulationBitForBit) {
  const Result result = SimCase(GetParam(), "csv");
  // An assertion rather than an expectation, so that a failed command shows its message and is not
  // followed by parse failures on its empty output.
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(CsvBits(result.out), AllBits(Expected(GetParam())));
}

TEST_P(SeriesCase, JsonHoldsTheArgumentsAndTheSameSeries) {
  const Case& c = GetParam();
  const Result result = SimCase(c, "json");
  ASSERT_EQ(result.status, 0) << result.err;
  // parse throws on malformed text, which also fails the test.
  nlohmann::json doc = nlohmann::json::parse(result.out);
  float rate = ParseRateText(c.rate).value();
  // The typed text must survive unchanged: "00000001" may not come back as "1".
  EXPECT_EQ(doc.at("rate_text"), std::string(c.rate));
  EXPECT_EQ(Bits(static_cast<float>(doc.at("rate").get<double>())), Bits(rate));
  EXPECT_EQ(std::stoul(doc.at("rate_bits").get<std::string>(), nullptr, 16), Bits(rate));
  EXPECT_EQ(doc.at("mutation_percent"), MutationPercent(rate));
  EXPECT_EQ(doc.at("seed"), c.seed);
  EXPECT_EQ(doc.at("cull"), c.cull);
  EXPECT_EQ(doc.at("crossover"), c.crossover);
  // The seven arguments checked above and the series make eight keys, so a key added to the output
  // has to be added here as well.
  EXPECT_EQ(doc.size(), 8U);

  EXPECT_EQ(JsonBits(doc), AllBits(Expected(c)));
}

INSTANTIATE_TEST_SUITE_P(SeriesCommand, SeriesCase, ::testing::ValuesIn(kCases));

// The simulation's recorded series, reached through the command's own arguments.
TEST(SeriesCommand, GivesTheSimulationsGoldenSeriesInCsvAndJson) {
  // Counts the rows really compared, so that the test cannot pass by skipping the table.
  int used = 0;
  for (const golden_table::GoldenSeries& golden : golden_table::kTable) {
    if (golden.crossover < 0 || golden.crossover > 100) {
      continue;  // beyond what --crossover takes
    }
    // A rate halfway between two hundredths truncates to the lower one whatever its rounding.
    char rate[8];
    // Mutation 7 becomes "0.075", which truncates back to 7. 100 needs its own text because the
    // pattern would give "0.1005", which is 10 percent. The longest result has 5 characters and
    // fits the buffer with its terminator.
    std::snprintf(rate, sizeof rate, golden.mutation == 100 ? "1" : "0.%02d5", golden.mutation);
    Case c{rate, golden.seed, golden.cull, golden.crossover};
    SCOPED_TRACE(std::string(rate) + " seed " + std::to_string(c.seed));
    // Checks that the made-up rate text leads to the table's percentage; otherwise a mismatch
    // below could be blamed on the simulation.
    ASSERT_EQ(MutationPercent(ParseRateText(rate).value()), golden.mutation);
    std::vector<std::uint32_t> want(std::begin(golden.bits), std::end(golden.bits));

    Result csv = SimCase(c, "csv");
    ASSERT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(CsvBits(csv.out), want);
    Result json = SimCase(c, "json");
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(JsonBits(nlohmann::json::parse(json.out)), want);
    ++used;
  }
  EXPECT_GE(used, 20);
}

// Known values of the model, written out: after seed 1 at 10 percent, generations 1 and 99.
TEST(SeriesCommand, CsvLinesOfAKnownRun) {
  Result result = Sim({"series", "--rate", "0.10", "--seed", "1"});
  ASSERT_EQ(result.status, 0);
  // The leading line break ties the match to the start of a row, and the closing "2," shows that
  // the rows follow each other. 0x37800000 has exponent field 111, and 111 - 127 = -16, so the
  // first load is 2^-16.
  EXPECT_NE(result.out.find("\n0,1.52587891e-05,0x37800000\n1,0.054746449,0x3D603DD0\n2,"),
            std::string::npos);
  EXPECT_NE(result.out.find("\n99,0.206307113,0x3E53422C\n"), std::string::npos);
  // A rate of 1 flips every gene: the load alternates between 2^-16 and 1, printed as "1".
  Result all = Sim({"series", "--rate", "1", "--seed", "9"});
  // Even generations hold the low value and odd ones 1, so the last two rows show both.
  EXPECT_NE(all.out.find("\n98,1.52587891e-05,0x37800000\n99,1,0x3F800000\n"), std::string::npos);
}

TEST(SeriesCommand, DefaultsAreTheProgramsCullAndCrossover) {
  Result defaults = Sim({"series", "--rate", "0.29", "--seed", "500"});
  // The same run with every default written out, in another order and with the --seed=500 form, so
  // this also checks that order and form make no difference.
  Result stated = Sim(
      {"series", "--seed=500", "--crossover", "100", "--rate", "0.29", "--cull", "20", "--format", "csv"});
  ASSERT_EQ(defaults.status, 0);
  EXPECT_EQ(defaults.out, stated.out);
  // One more culled genome must change the output; otherwise the equality above would say nothing
  // about the default.
  EXPECT_NE(defaults.out, Sim({"series", "--rate", "0.29", "--seed", "500", "--cull", "21"}).out);
}

struct BadRow {
  std::vector<std::string_view> args;
  std::string_view message;  // the first line on stderr
};

TEST(SeriesCommand, BadArgumentsExitTwoAndPrintNothing) {
  const std::string_view range = kRangeErrorText;
  // Several rates fail for one reason each: "1.000009" has 8 characters but is above 1, "0.12345x"
  // has 8 but ends in a letter, and "0.1234567" is a number in range with 9 characters. The two
  // rows at the end are refused before any command runs.
  const BadRow rows[] = {
      {{"series"}, "tarnwick-sim series: --rate is required"},
      {{"series", "--rate", "0.5"}, "tarnwick-sim series: --seed is required"},
      {{"series", "--rate", "abc", "--seed", "1"}, range},
      {{"series", "--rate", "1.000009", "--seed", "1"}, range},
      {{"series", "--rate", "0.12345x", "--seed", "1"}, range},
      {{"series", "--rate", "0.1234567", "--seed", "1"}, range},
      {{"series", "--rate", "-0.5", "--seed", "1"}, range},
      {{"series", "--rate", " 0.5", "--seed", "1"}, range},
      {{"series", "--rate", "0.5", "--seed", "65536"},
       "tarnwick-sim series: --seed must be a whole number from 0 to 65535, not \"65536\""},
      {{"series", "--rate", "0.5", "--seed", "-1"},
       "tarnwick-sim series: --seed must be a whole number from 0 to 65535, not \"-1\""},
      {{"series", "--rate", "0.5", "--seed", "1.5"},
       "tarnwick-sim series: --seed must be a whole number from 0 to 65535, not \"1.5\""},
      {{"series", "--rate", "0.5", "--seed", "1", "--cull", "100"},
       "tarnwick-sim series: --cull must be a whole number from 0 to 99, not \"100\""},
      {{"series", "--rate", "0.5", "--seed", "1", "--crossover", "101"},
       "tarnwick-sim series: --crossover must be a whole number from 0 to 100, not \"101\""},
      {{"series", "--rate", "0.5", "--seed", "1", "--format", "xml"},
       "tarnwick-sim series: --format must be csv or json, not \"xml\""},
      {{"series", "--rate", "0.5", "--seed", "1", "--plot"},
       "tarnwick-sim series: unknown option \"--plot\""},
      {{"series", "--rate"}, "tarnwick-sim series: --rate needs a value"},
      {{"series", "--rate", "0.5", "--seed"}, "tarnwick-sim series: --seed needs a value"},
      {{"series", "--rate", "0.5", "--seed", "1", "--seed", "2"},
       "tarnwick-sim series: --seed is given twice"},
      {{"series", "--rate", "0.5", "--seed", "1", "csv"}, "tarnwick-sim series: unexpected argument \"csv\""},
      {{}, "Usage: tarnwick-sim COMMAND [OPTIONS]"},
      {{"serie"}, "tarnwick-sim: unknown command \"serie\""},
  };
  for (const BadRow& row : rows) {
    std::string line;
    for (std::string_view arg : row.args) {
      line += std::string(arg) + " ";
    }
    SCOPED_TRACE(line);
    Result result = Sim({row.args.begin(), row.args.end()});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    // Only the first line is compared, because the usage message has more. When there is no line
    // break, find gives npos and substr returns the whole text.
    EXPECT_EQ(result.err.substr(0, result.err.find('\n')), row.message);
  }
}

// The refused rate gets the program's own words and nothing else.
TEST(SeriesCommand, RefusedRateIsTheRangeMessageAlone) {
  Result result = Sim({"series", "--rate", "2", "--seed", "1"});
  // The words are spelled out instead of taken from kRangeErrorText, so a change to that constant
  // is noticed here. The whole of stderr is compared, so an added prefix or second line fails too.
  EXPECT_EQ(result.err, "Please enter a value between 0.00 and 1.00\n");
}

TEST(SeriesCommand, HelpNamesEveryArgument) {
  Result result = Sim({"series", "--help"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  for (std::string_view flag :
       {"--rate TEXT", "--seed N", "--cull C", "--crossover X", "--format F", "0 to 65535", "0 to 99",
        "0 to 100", "default 20", "default 100", "generation,load,bits"}) {
    EXPECT_NE(result.out.find(flag), std::string::npos) << flag;
  }
  // --help wins over the other arguments, even bad ones, but not over a malformed line.
  EXPECT_EQ(Sim({"series", "--seed", "99999", "--help"}).out, result.out);
  Result top = Sim({"--help"});
  EXPECT_EQ(top.status, 0);
  // The spaces on both sides match the entry in the list of commands, not the word in a sentence.
  EXPECT_NE(top.out.find("  series  "), std::string::npos);
}

TEST(SeriesCommand, UnwritableOutputIsAnError) {
  // A stream without a buffer is in a failed state from the start, so every write to it fails.
  std::ostream nowhere(nullptr);
  std::ostringstream err;
  std::vector<std::string_view> args{"--rate", "0.5", "--seed", "1"};
  // The command is called directly so that the test can hand it this stream. The arguments are
  // good, so the status is 1 and not the 2 of a refused argument.
  EXPECT_EQ(RunSeriesCommand(args, nowhere, err), 1);
  EXPECT_EQ(err.str(), "tarnwick-sim series: cannot write the output\n");
}

}  // namespace
