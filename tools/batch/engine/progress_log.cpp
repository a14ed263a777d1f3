// One line per report, flushed at once: a log is read while the job still runs.
#include "tools/batch/engine/progress_log.h"

#include <cstdio>
#include <ostream>
#include <utility>

// The share is cut, not rounded, and a total of zero or less reads as 100%. Without elapsed time
// or finished runs the line ends after the counts, which also keeps both divisions below from a
// zero divisor.
std::string ProgressLogLine(const std::string& lead, std::int64_t done, std::int64_t total, double seconds) {
  char text[160];
  const double fraction = total > 0 ? static_cast<double>(done) / static_cast<double>(total) : 1.0;
  std::snprintf(text, sizeof text, " (%d%%), %lld/%lld runs", static_cast<int>(fraction * 100.0),
                static_cast<long long>(done), static_cast<long long>(total));
  std::string line = lead + text;
  if (seconds > 0 && done > 0) {
    const double rate = static_cast<double>(done) / seconds;
    // Adding 0.5 before the cut rounds to whole seconds: 4800 runs left at 1200 a second give 4.5,
    // cut to 4, shown as 0:00:04.
    const auto left = static_cast<long long>(static_cast<double>(total - done) / rate + 0.5);
    std::snprintf(text, sizeof text, ", %.0f runs/s, %lld:%02lld:%02lld left", rate, left / 3600,
                  left / 60 % 60, left % 60);
    line += text;
  }
  return line;
}

ProgressLog::ProgressLog(std::ostream* log, std::chrono::seconds every, std::string prefix)
    : log_(log),
      every_(every),
      prefix_(std::move(prefix)),
      start_(std::chrono::steady_clock::now()),
      last_(start_) {}

void ProgressLog::Tick(const std::string& lead, std::int64_t done, std::int64_t total) {
  if (log_ == nullptr) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - last_ < every_) return;
  // Counting restarts from this moment, so a late call writes one line and never a burst to catch
  // up.
  last_ = now;
  const double seconds = std::chrono::duration<double>(now - start_).count();
  *log_ << prefix_ << ProgressLogLine(lead, done, total, seconds) << "\n" << std::flush;
}
