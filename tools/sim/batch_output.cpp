// Shared endings of sweep, balance and plot.
#include "tools/sim/batch_output.h"

#include <cstdio>
#include <ostream>

std::string FormatStatistic(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

std::string BatchJsonFields(const BatchArguments& batch) {
  return "  \"first_seed\": " + std::to_string(batch.seeds.first) + ",\n" +
         "  \"last_seed\": " + std::to_string(batch.seeds.first + batch.seeds.count - 1) + ",\n" +
         "  \"seed_count\": " + std::to_string(batch.seeds.count) + ",\n" +
         "  \"cull\": " + std::to_string(batch.cull) + ",\n" +
         "  \"crossover\": " + std::to_string(batch.crossover) + ",\n";
}

int RefuseArgument(std::ostream& err, std::string_view command, const std::string& message) {
  err << "tarnwick-sim " << command << ": " << message << "\n"
      << "Try 'tarnwick-sim " << command << " --help'.\n";
  return 2;
}

int PrintResult(std::ostream& out, std::ostream& err, std::string_view command, const std::string& text) {
  out << text;
  if (!out.flush()) {
    err << "tarnwick-sim " << command << ": cannot write the output\n";
    return 1;
  }
  return 0;
}
