// Progress where no terminal shows the bar (a batch job's log, srun's or mpirun's output): a whole
// line every so often instead of a line redrawn in place. The bar itself is progress_bar.h's.
#pragma once

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <string>

// "cells 40/120 (33%), 2400/7200 runs, 6000 runs/s, 0:12 left" after `lead` ("cells 40/120").
std::string ProgressLogLine(const std::string& lead, std::int64_t done, std::int64_t total, double seconds);

class ProgressLog {
 public:
  // `log` null: never writes. Each line starts with `prefix` ("tarnwick-sim atlas: ").
  ProgressLog(std::ostream* log, std::chrono::seconds every, std::string prefix);
  // From the waiting thread as often as it likes: writes a line once `every` has passed since the
  // start or the last line.
  void Tick(const std::string& lead, std::int64_t done, std::int64_t total);

 private:
  std::ostream* log_;
  std::chrono::seconds every_;
  std::string prefix_;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point last_;
};
