// Shared endings of sweep, balance and plot.
#include "tools/sim/batch_output.h"

#include <cstdio>
#include <ostream>

// Nine significant digits turn a third into 0.333333333; the longest finite results, such as
// -1.23456789e-308, take 16 characters and fit the buffer.
std::string FormatStatistic(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

// The last line also ends in a comma, so the caller must add another field. First seed 5 with
// count 10 gives last seed 14.
std::string BatchJsonFields(const BatchArguments& batch) {
  return "  \"first_seed\": " + std::to_string(batch.seeds.first) + ",\n" +
         "  \"last_seed\": " + std::to_string(batch.seeds.first + batch.seeds.count - 1) + ",\n" +
         "  \"seed_count\": " + std::to_string(batch.seeds.count) + ",\n" +
         "  \"cull\": " + std::to_string(batch.cull) + ",\n" +
         "  \"crossover\": " + std::to_string(batch.crossover) + ",\n";
}

// Control bytes become \x and two hex digits, so a newline in a quoted argument prints as \x0a and
// cannot break the message's line.
std::string ShownText(std::string_view text) {
  std::string shown;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const auto escape = [&](unsigned char c) {
    static constexpr char kDigits[] = "0123456789abcdef";
    shown += "\\x";
    shown += kDigits[c >> 4];
    shown += kDigits[c & 15];
  };
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = byte(i);
    if (c < 0x80) {
      if (c < 0x20 || c == 0x7f) {
        escape(c);
      } else {
        shown += static_cast<char>(c);
      }
      ++i;
      continue;
    }
    // A whole UTF-8 sequence stays as it is, unless it is a C1 control (U+0080 to U+009F).
    const std::size_t length = c >= 0xf0 && c < 0xf5 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 && c < 0xe0 ? 2 : 0;
    // The length is checked before any continuation byte is read, so a sequence cut off by the end
    // is never read past it.
    bool whole = length != 0 && i + length <= text.size();
    for (std::size_t k = 1; whole && k < length; ++k) whole = (byte(i + k) & 0xc0) == 0x80;
    // Refuses overlong forms (e0 80 80) and surrogates (ed a0 80 would be U+D800).
    if (whole && length == 3) whole = !(c == 0xe0 && byte(i + 1) < 0xa0) && !(c == 0xed && byte(i + 1) >= 0xa0);
    // Likewise f0 80 is overlong, and f4 90 would lie beyond U+10FFFF.
    if (whole && length == 4) whole = !(c == 0xf0 && byte(i + 1) < 0x90) && !(c == 0xf4 && byte(i + 1) >= 0x90);
    if (whole && length == 2 && c == 0xc2 && byte(i + 1) < 0xa0) whole = false;
    // Only the lead byte is escaped and the scan resumes just after it, so e2 41 shows as \xe2A
    // and the letter survives.
    if (!whole) {
      escape(c);
      ++i;
      continue;
    }
    shown.append(text.substr(i, length));
    i += length;
  }
  return shown;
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
  return kind == OutputError::kNotAFileName ? RefuseArgument(err, command, message)
                                            : ReportFailure(err, command, message);
}

int PrintResult(std::ostream& out, std::ostream& err, std::string_view command, const std::string& text) {
  out << text;
  // Flushing forces buffered text out, so a full disk is reported here instead of being lost
  // behind status 0.
  if (!out.flush()) return ReportFailure(err, command, "cannot write the output");
  return 0;
}
