// Times are taken on the steady clock, so that a clock set back or forward during a job takes
// nobody for dead; the wall clock only names the moment in the message.
#include "tools/batch/atlas/cluster/atlas_watch.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

// A cell may take this many times the longest one seen before its rank is taken for dead; the
// cells of one job differ in cost by a few times at most.
constexpr double kPatienceFactor = 20;
constexpr std::chrono::seconds kLeastPatience{10};
// A turn of the loops that watch takes a few milliseconds; one this long means the process was away.
constexpr std::chrono::seconds kLongTurn{1};

double Seconds(WatchClock::duration d) { return std::chrono::duration<double>(d).count(); }

std::string Figure(const char* format, double value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

WatchClock::duration Patience(double longestCellSeconds) {
  const auto measured = std::chrono::duration_cast<WatchClock::duration>(
      std::chrono::duration<double>(kPatienceFactor * longestCellSeconds));
  return std::max<WatchClock::duration>(kLeastPatience, measured);
}

double CellTimer::Finished(std::int64_t cell, WatchClock::time_point now) {
  const auto it = started_.find(cell);
  WatchClock::time_point start = it == started_.end() ? now : it->second;
  if (it != started_.end()) started_.erase(it);
  // The cells of a rank run one after the other on all its threads, so a cell that waited behind
  // another starts when that one ends.
  start = std::max(start, last_);
  last_ = now;
  const double seconds = Seconds(now - start);
  longest_ = std::max(longest_, seconds);
  return seconds;
}

RankWatch::RankWatch(int ranks, WatchClock::time_point now) : ranks_(static_cast<std::size_t>(ranks)) {
  const auto wall = std::chrono::system_clock::now();
  for (Rank& rank : ranks_) {
    rank.heard = now;
    rank.heardWall = wall;
  }
}

void RankWatch::Heard(int rank, WatchClock::time_point now) {
  Rank& r = ranks_[static_cast<std::size_t>(rank)];
  r.heard = now;
  r.heardWall = std::chrono::system_clock::now();
}

void RankWatch::Finished(int rank, double seconds) {
  Rank& r = ranks_[static_cast<std::size_t>(rank)];
  r.holds = std::max<std::int64_t>(0, r.holds - 1);
  r.longest = std::max(r.longest, seconds);
  longest_ = std::max(longest_, seconds);
}

void RankWatch::Away(WatchClock::duration away) {
  for (Rank& rank : ranks_) rank.heard += away;
}

WatchClock::duration LoopGap::Since(WatchClock::time_point now) {
  const auto gap = now - last_;
  last_ = now;
  return gap > kLongTurn ? gap : WatchClock::duration::zero();
}

std::string RankWatch::Lost(WatchClock::time_point now) const {
  for (std::size_t i = 1; i < ranks_.size(); ++i) {
    const Rank& r = ranks_[i];
    if (r.stopped) continue;
    // A rank that has finished cells is judged by its own; before that, by every rank's.
    const double longest = r.longest > 0 ? r.longest : longest_;
    // Nothing has finished anywhere yet: no measure to judge by.
    if (longest <= 0) continue;
    const auto silent = now - r.heard;
    if (silent <= Patience(longest)) continue;
    return "rank " + std::to_string(i) + " has said nothing since " + WallTime(r.heardWall) + " (" +
           Figure("%.0f", Seconds(silent)) + " s) while it holds " + std::to_string(r.holds) +
           (r.holds == 1 ? " cell" : " cells") + ", where the longest cell so far took " +
           Figure("%.2f", longest) + " s";
  }
  return "";
}

std::string WallTime(std::chrono::system_clock::time_point when) {
  const std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%H:%M:%S UTC", &utc);
  return text;
}
