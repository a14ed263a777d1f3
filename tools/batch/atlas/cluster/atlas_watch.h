// Noticing a rank that is gone, where the launcher leaves the rest running (srun without
// --kill-on-bad-exit): rank 0 watches every rank it has not yet told to stop, and each other rank
// watches rank 0's answers. Silence counts as death only when it is far longer than the cells
// have taken so far, as measured on the ranks that ran them; what to do then is the caller's.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

using WatchClock = std::chrono::steady_clock;

// How long a silence may last: many times the longest cell seen, and never less than a floor that
// covers a slow disk or a loaded machine.
WatchClock::duration Patience(double longestCellSeconds);

// When each of a job's cells started to run on this rank, for the time each one took.
class CellTimer {
 public:
  void Started(std::int64_t cell, WatchClock::time_point now) { started_.emplace(cell, now); }
  // The seconds from when the cell started, or the previous one finished if later, to `now`.
  double Finished(std::int64_t cell, WatchClock::time_point now);
  double Longest() const { return longest_; }

 private:
  std::map<std::int64_t, WatchClock::time_point> started_;
  WatchClock::time_point last_{};
  double longest_ = 0;
};

// Rank 0's watch over ranks 1 to ranks - 1.
class RankWatch {
 public:
  RankWatch(int ranks, WatchClock::time_point now);
  // Any message from `rank`.
  void Heard(int rank, WatchClock::time_point now);
  void Granted(int rank, std::int32_t cells) { ranks_[static_cast<std::size_t>(rank)].holds += cells; }
  // A cell finished on `rank` (0 for rank 0's own) after `seconds`.
  void Finished(int rank, double seconds);
  void Stopped(int rank) { ranks_[static_cast<std::size_t>(rank)].stopped = true; }
  // Rank 0 itself did not look for `away` (stopped, as a suspended job is, or held up in a write):
  // the others' silence meanwhile is not theirs.
  void Away(WatchClock::duration away);
  // Why the first rank that has been silent too long is taken for dead; empty when none is.
  std::string Lost(WatchClock::time_point now) const;

 private:
  struct Rank {
    WatchClock::time_point heard;
    std::chrono::system_clock::time_point heardWall;
    std::int64_t holds = 0;
    double longest = 0;
    bool stopped = false;
  };
  std::vector<Rank> ranks_;
  double longest_ = 0;
};

// The time a loop that comes round every few milliseconds was away (stopped, suspended) since it
// last came round, so that its own absence is not counted against those it waits for.
class LoopGap {
 public:
  explicit LoopGap(WatchClock::time_point now) : last_(now) {}
  // Zero unless the loop was away far longer than one turn.
  WatchClock::duration Since(WatchClock::time_point now);

 private:
  WatchClock::time_point last_;
};

// "21:40:05 UTC" for a moment of the wall clock.
std::string WallTime(std::chrono::system_clock::time_point when);
