// Shared openings and endings of the commands.
#include "tools/batch/cli/batch_output.h"

#include <cstdio>
#include <ostream>

#include "tools/batch/engine/parallel_for.h"

// Formats statistics and gives the commands their common messages and exit statuses. A refused
// argument ends in 2, another failure in 1 and a printed result in 0. Messages go through
// ShownText on their way to `err`, so callers pass them unescaped.
std::string FormatStatistic(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

std::string BatchJsonFields(const BatchArguments& batch) {
  // The last seed is inclusive: first 10 and count 5 give 14. The text ends with a comma, so
  // another member must follow it.
  return "  \"first_seed\": " + std::to_string(batch.seeds.first) + ",\n" +
         "  \"last_seed\": " + std::to_string(batch.seeds.first + batch.seeds.count - 1) + ",\n" +
         "  \"seed_count\": " + std::to_string(batch.seeds.count) + ",\n" +
         "  \"cull\": " + std::to_string(batch.cull) + ",\n" +
         "  \"crossover\": " + std::to_string(batch.crossover) + ",\n";
}

int RefuseArgument(std::ostream& err, std::string_view command, const std::string& message) {
  err << "tarnwick-sim " << command << ": " << ShownText(message) << "\n"
      << "Try 'tarnwick-sim " << command << " --help'.\n";
  return 2;
}

int ReportFailure(std::ostream& err, std::string_view command, const std::string& message) {
  err << "tarnwick-sim " << command << ": " << ShownText(message) << "\n";
  return 1;
}

int RefuseOutput(std::ostream& err, std::string_view command, OutputError kind, const std::string& message) {
  return kind == OutputError::NotAFileName ? RefuseArgument(err, command, message)
                                           : ReportFailure(err, command, message);
}

void ReportThreadShortfall(std::ostream& err, std::string_view command) {
  const ThreadShortfall shortfall = TakeThreadShortfall();
  // Zero threads asked for stands for no shortfall.
  if (shortfall.asked == 0) return;
  err << "tarnwick-sim " << command << ": the system gave " << shortfall.made << " of the " << shortfall.asked
      << " threads asked for; the runs went on " << shortfall.made << " (the result is the same)\n";
}

int PrintResult(std::ostream& out, std::ostream& err, std::string_view command, const std::string& text) {
  out << text;
  // Flushing brings out an error that buffering would hide until after the status was returned.
  if (!out.flush()) return ReportFailure(err, command, "cannot write the output");
  return 0;
}
