// Helpers for the batch command tests.
#include "tools/batch/batch_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string_view>

#include "tools/batch/command_table.h"

namespace batch_testing {

// Runs a command inside the test process and holds the plain arithmetic its output is checked
// against. Sim captures the status and both streams, ParseCsv turns the captured text into
// numbers, and Mean, PopulationSd and Quantile recompute statistics from raw values. AsPrinted
// passes such a result through the nine-digit text form, so it can be compared with a parsed cell.
Result Sim(std::vector<std::string> args) {
  std::vector<std::string_view> words(args.begin(), args.end());
  std::ostringstream out;
  std::ostringstream err;
  const int status = RunTarnwickSim(words, out, err);
  return {status, out.str(), err.str()};
}

Table ParseCsv(const std::string& csv) {
  Table table;
  std::istringstream text(csv);
  std::getline(text, table.header);
  const auto columns = std::count(table.header.begin(), table.header.end(), ',') + 1;
  std::string line;
  while (std::getline(text, line)) {
    std::vector<double> row;
    std::istringstream cells(line);
    std::string cell;
    while (std::getline(cells, cell, ',')) {
      std::size_t used = 0;
      row.push_back(std::stod(cell, &used));
      // std::stod stops at the first character it cannot use, so a cell such as "1.5x" is caught
      // only by comparing lengths.
      EXPECT_EQ(used, cell.size()) << line;
    }
    EXPECT_EQ(static_cast<std::ptrdiff_t>(row.size()), columns) << line;
    table.rows.push_back(row);
  }
  return table;
}

std::string Printed(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

double Mean(const std::vector<float>& values) {
  double sum = 0;
  for (float value : values) sum += value;
  return sum / static_cast<double>(values.size());
}

// Divides by n, not n - 1, so `values` must not be empty.
double PopulationSd(const std::vector<float>& values, double mean) {
  double squares = 0;
  for (float value : values) squares += (value - mean) * (value - mean);
  return std::sqrt(squares / static_cast<double>(values.size()));
}

double Quantile(const std::vector<float>& sorted, double q) {
  const double h = static_cast<double>(sorted.size() - 1) * q;
  const auto below = static_cast<std::size_t>(h);
  // At q = 1 there is no next element, so the index is held at the last. For 10, 20, 30, 40 and q
  // = 0.25, h is 0.75 and the result 17.5.
  const std::size_t above = std::min(below + 1, sorted.size() - 1);
  return sorted[below] +
         (h - static_cast<double>(below)) * (static_cast<double>(sorted[above]) - sorted[below]);
}

double AsPrinted(double value) { return std::stod(Printed(value)); }

}  // namespace batch_testing
