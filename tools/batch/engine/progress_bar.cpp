// Drawing the progress bar; the counting is lock-free so that workers never wait on it.
#include "tools/batch/engine/progress_bar.h"

#include <cstdio>
#include <ostream>

namespace {

constexpr int kBarWidth = 30;

std::string Duration(double seconds) {
  const auto whole = static_cast<long long>(seconds + 0.5);
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
  return text;
}

}  // namespace

std::string ProgressLine(std::int64_t done, std::int64_t total, double seconds, bool finished) {
  const double fraction = total > 0 ? static_cast<double>(done) / static_cast<double>(total) : 1.0;
  const int filled = static_cast<int>(fraction * kBarWidth);
  std::string line = "[" + std::string(static_cast<std::size_t>(filled), '#') +
                     std::string(static_cast<std::size_t>(kBarWidth - filled), '-') + "]";
  char text[128];
  std::snprintf(text, sizeof text, " %3d%%  %lld/%lld runs", static_cast<int>(fraction * 100.0),
                static_cast<long long>(done), static_cast<long long>(total));
  line += text;
  if (finished) {
    std::snprintf(text, sizeof text, "  %.0f runs/s  done in %.1f s",
                  seconds > 0 ? static_cast<double>(done) / seconds : 0.0, seconds);
    line += text;
  } else if (seconds > 0.05 && done > 0) {
    // The rate needs a moment of history before it means anything.
    const double rate = static_cast<double>(done) / seconds;
    std::snprintf(text, sizeof text, "  %.0f runs/s  %s left", rate,
                  Duration(static_cast<double>(total - done) / rate).c_str());
    line += text;
  }
  return line;
}

ProgressBar::ProgressBar(std::ostream* terminal, std::int64_t total)
    : terminal_(terminal), total_(total), start_(std::chrono::steady_clock::now()) {}

double ProgressBar::Seconds() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void ProgressBar::Show(const std::string& lead) {
  if (terminal_ == nullptr) return;
  // Clear to the end of the line: the new text may be shorter than the old.
  *terminal_ << "\r" << lead << ProgressLine(Done(), total_, Seconds()) << "\x1b[K" << std::flush;
}

void ProgressBar::Finish(const std::string& lead) {
  if (terminal_ == nullptr) return;
  *terminal_ << "\r" << lead << ProgressLine(Done(), total_, Seconds(), true) << "\x1b[K\n" << std::flush;
}
