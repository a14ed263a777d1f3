// Drawing the progress bar; the counting is lock-free so that workers never wait on it. The time
// it shows leaves out the time the process spent stopped, so that a run paused with Ctrl+Z or
// SIGSTOP does not report a fraction of its speed.
#include "tools/batch/engine/progress_bar.h"

#include <sys/ioctl.h>
#include <termios.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <ostream>
#include <vector>

namespace {

constexpr std::size_t kBarWidth = 30;
constexpr std::size_t kNarrowestBar = 10;
constexpr std::size_t kDefaultColumns = 80;

std::string Duration(double seconds) {
  const auto whole = static_cast<long long>(seconds + 0.5);
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
  return text;
}

// One part of the line: what goes before it when something does, and how long it stays as the
// line narrows (the highest stays longest).
struct Part {
  std::string gap;
  std::string text;
  int keep = 0;
  bool bar = false;
};

std::string Join(const std::vector<Part>& parts, double fraction, std::size_t barWidth) {
  std::string line;
  for (const Part& part : parts) {
    if (!line.empty()) line += part.gap;
    if (part.bar) {
      const auto filled =
          std::min(barWidth, static_cast<std::size_t>(fraction * static_cast<double>(barWidth)));
      line += "[" + std::string(filled, '#') + std::string(barWidth - filled, '-') + "]";
    } else {
      line += part.text;
    }
  }
  return line;
}

// A stopped process runs nothing, so its last sign of life before a stop (a batch of runs
// counted, a redraw: a few milliseconds apart while it works) comes at most that long before it.
// SIGSTOP itself cannot be caught and the system keeps no count of time stopped, but SIGCONT can:
// its handler counts the span from the last sign of life to the continue as time stopped. Other
// threads may resume and show life before the handler runs; the first to find a long silence
// before its own sign of life keeps that span for the handler.
constexpr std::int64_t kSilenceNs = 50'000'000;
std::atomic<std::int64_t> lastLifeNs{0};
std::atomic<std::int64_t> silenceFromNs{0};
std::atomic<std::int64_t> silenceToNs{0};
std::atomic<std::int64_t> stoppedNs{0};
static_assert(std::atomic<std::int64_t>::is_always_lock_free, "the continue handler needs lock-free atomics");

std::int64_t MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

void NoteLife() {
  const std::int64_t now = MonotonicNs();
  const std::int64_t before = lastLifeNs.exchange(now, std::memory_order_relaxed);
  if (before > 0 && now - before > kSilenceNs) {
    silenceFromNs.store(before);
    silenceToNs.store(now);
  }
}

void OnContinue(int) {
  const int saved = errno;
  const std::int64_t now = MonotonicNs();
  const std::int64_t life = lastLifeNs.exchange(now);
  const std::int64_t silenceTo = silenceToNs.exchange(0);
  if (life > 0 && now - life > kSilenceNs) {
    stoppedNs.fetch_add(now - life);  // no thread has shown life since the stop
  } else if (silenceTo > 0 && now - silenceTo <= kSilenceNs) {
    stoppedNs.fetch_add(silenceTo - silenceFromNs.load());  // one has, just after it resumed
  }
  errno = saved;
}

// The handler is in place while any bar is; with SA_RESTART a call it interrupts starts again
// instead of failing with EINTR.
std::mutex handlerMutex;
int barsAlive = 0;
struct sigaction previousAction {};

void HoldContinueHandler() {
  std::lock_guard lock(handlerMutex);
  if (barsAlive++ > 0) return;
  struct sigaction action {};
  action.sa_handler = OnContinue;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGCONT, &action, &previousAction);
}

void ReleaseContinueHandler() {
  std::lock_guard lock(handlerMutex);
  if (--barsAlive == 0) sigaction(SIGCONT, &previousAction, nullptr);
}

}  // namespace

std::string ProgressLine(std::int64_t done, std::int64_t total, double seconds, bool finished) {
  return FittedProgressLine({}, done, total, seconds, finished, std::string::npos);
}

std::string FittedProgressLine(const std::string& lead, std::int64_t done, std::int64_t total, double seconds,
                               bool finished, std::size_t width) {
  const double fraction = total > 0 ? static_cast<double>(done) / static_cast<double>(total) : 1.0;
  char text[64];
  std::vector<Part> parts;
  if (!lead.empty()) parts.push_back({"", lead, 1});
  parts.push_back({"", "", finished ? 3 : 4, true});
  std::snprintf(text, sizeof text, "%3d%%", static_cast<int>(fraction * 100.0));
  parts.push_back({" ", text, 9});
  std::snprintf(text, sizeof text, "%lld/%lld runs", static_cast<long long>(done),
                static_cast<long long>(total));
  parts.push_back({"  ", text, finished ? 2 : 3});
  if (finished) {
    std::snprintf(text, sizeof text, "%.0f runs/s", seconds > 0 ? static_cast<double>(done) / seconds : 0.0);
    parts.push_back({"  ", text, 4});
    std::snprintf(text, sizeof text, "done in %.1f s", seconds);
    parts.push_back({"  ", text, 5});
  } else if (seconds > 0.05 && done > 0) {
    // The rate needs a moment of history before it means anything.
    const double rate = static_cast<double>(done) / seconds;
    std::snprintf(text, sizeof text, "%.0f runs/s", rate);
    parts.push_back({"  ", text, 2});
    parts.push_back({"  ", Duration(static_cast<double>(total - done) / rate) + " left", 5});
  }
  // Leave out the parts needed least until the rest fits with the narrowest bar; the bar then
  // takes what is left, up to its full width.
  while (parts.size() > 1 && Join(parts, fraction, kNarrowestBar).size() > width) {
    parts.erase(std::min_element(parts.begin(), parts.end(),
                                 [](const Part& a, const Part& b) { return a.keep < b.keep; }));
  }
  const std::size_t narrowest = Join(parts, fraction, kNarrowestBar).size();
  const std::size_t spare = width > narrowest ? width - narrowest : 0;
  std::string line = Join(parts, fraction, kNarrowestBar + std::min(kBarWidth - kNarrowestBar, spare));
  if (line.size() > width) line.resize(width);
  return line;
}

std::size_t TerminalColumns(int fd) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return kDefaultColumns;
}

ProgressBar::ProgressBar(std::ostream* terminal, std::int64_t total, int widthFrom)
    : terminal_(terminal), total_(total), widthFrom_(widthFrom), startNs_(MonotonicNs()) {
  HoldContinueHandler();
  NoteLife();
  stoppedAtStartNs_ = stoppedNs.load();
}

ProgressBar::~ProgressBar() { ReleaseContinueHandler(); }

void ProgressBar::Advance(std::int64_t runs) {
  done_.fetch_add(runs, std::memory_order_relaxed);
  NoteLife();
  if (stopped_.load(std::memory_order_relaxed)) throw StoppedEarly();
}

double ProgressBar::Seconds() const {
  const std::int64_t ns = MonotonicNs() - startNs_ - (stoppedNs.load() - stoppedAtStartNs_);
  return static_cast<double>(std::max<std::int64_t>(ns, 0)) / 1e9;
}

void ProgressBar::Show(const std::string& lead) {
  NoteLife();
  if (terminal_ == nullptr) return;
  // One column stays free: some terminals wrap as soon as the last one is written. Clear to the
  // end of the line, as the new text may be shorter than the old.
  const std::size_t width = TerminalColumns(widthFrom_) - 1;
  *terminal_ << "\r" << FittedProgressLine(lead, Done(), total_, Seconds(), false, width) << "\x1b[K"
             << std::flush;
}

void ProgressBar::Finish(const std::string& lead) {
  NoteLife();
  if (terminal_ == nullptr) return;
  const std::size_t width = TerminalColumns(widthFrom_) - 1;
  *terminal_ << "\r" << FittedProgressLine(lead, Done(), total_, Seconds(), true, width) << "\x1b[K\n"
             << std::flush;
}
