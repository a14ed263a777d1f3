// The progress bar of the long commands: runs done, runs per second and the time left, redrawn on
// one terminal line that fits the terminal's width, and the watcher's request to stop. Whether a
// terminal is there to draw on is the caller's to decide.
#pragma once

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <iosfwd>
#include <string>

// What a run advancing a stopped bar throws: the computation ends early and makes no result.
struct StoppedEarly : std::exception {
  const char* what() const noexcept override { return "stopped before the end"; }
};

// One line of the bar, without the carriage return: "[####----]  40%  400/1000 runs  ...", then
// the rate and the time left, or once `finished` the rate and the time taken.
std::string ProgressLine(std::int64_t done, std::int64_t total, double seconds, bool finished = false);

// The same line after `lead`, in at most `width` characters: the bar narrows first, then the parts
// a reader needs least are left out (the rate, the lead, the counts, the bar, the time), and at
// last the share done is cut.
std::string FittedProgressLine(const std::string& lead, std::int64_t done, std::int64_t total, double seconds,
                               bool finished, std::size_t width);

// The columns of the terminal on `fd`, 80 when it tells none.
std::size_t TerminalColumns(int fd);

// How often the waiting thread redraws the bar.
inline constexpr std::chrono::milliseconds kProgressInterval{100};

class ProgressBar {
 public:
  // `terminal` null: a bar that counts and keeps time but never draws. The line is fitted to the
  // terminal on descriptor `widthFrom`, read again at every redraw so that a resize is followed.
  ProgressBar(std::ostream* terminal, std::int64_t total, int widthFrom = STDERR_FILENO);
  ~ProgressBar();
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  // From any thread, as runs finish. Throws StoppedEarly once Stop was called, so that every
  // worker ends at its next step; the engines hand that to their caller as any failure.
  void Advance(std::int64_t runs);
  std::int64_t Done() const { return done_.load(std::memory_order_relaxed); }
  // From the waiting thread, a few times a second: redraws the line, `lead` before the bar.
  void Show(const std::string& lead = {});
  // The last line, ended, so that the shell's prompt starts below it.
  void Finish(const std::string& lead = {});
  // From any thread (the one watching the work, when its user asks to stop).
  void Stop() { stopped_.store(true, std::memory_order_relaxed); }
  // Seconds since the bar was made, less the time the process spent stopped (SIGSTOP, Ctrl+Z).
  double Seconds() const;

 private:
  std::ostream* terminal_;
  std::int64_t total_;
  int widthFrom_;
  std::atomic<std::int64_t> done_{0};
  std::atomic<bool> stopped_{false};
  std::int64_t startNs_;
  std::int64_t stoppedAtStartNs_;
};
