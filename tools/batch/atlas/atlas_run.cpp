// Rank 0's loop serves the other ranks' requests, keeps its own threads fed and writes whatever
// became next; it waits on its own cells for a millisecond at most when other ranks may call, so
// that a request is answered long before the asking rank's threads run dry.
#include "tools/batch/atlas/atlas_run.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tools/batch/atlas/cluster/atlas_watch.h"
#include "tools/batch/engine/progress_bar.h"
#include "tools/batch/engine/progress_log.h"

namespace {

// Runs an atlas's cells over the ranks of a cluster. LeadAtlas deals cell numbers upwards from one
// counter, to its own CellsEngine and to the ranks that ask, collects results in whatever order
// they finish, and hands them to write in cell order. FollowAtlas is the other side: it keeps one
// request open at a time, runs what is granted and sends each result back, until an empty grant
// tells it to stop. Each side gives up when the other has been silent for too long.
constexpr std::chrono::milliseconds kPoll{1};

std::string CellsLead(std::int64_t done, std::int64_t total) {
  return "cells " + std::to_string(done) + "/" + std::to_string(total) + "  ";
}

std::string CellsDone(std::int64_t done, std::int64_t total) {
  return "cells " + std::to_string(done) + "/" + std::to_string(total);
}

}  // namespace

AtlasLead LeadAtlas(const AtlasArguments& arguments, std::int64_t first, std::int64_t end,
                    AtlasCluster& cluster, ProgressBar* progress, ProgressLog* log,
                    const std::function<bool(std::span<const FinishedCell>)>& write, std::string& why) {
  const AtlasGrid& grid = arguments.grid;
  CellsEngine cells(arguments.seeds, arguments.fromGeneration, arguments.threads, progress);
  std::map<std::int64_t, CellStatistics> pending;  // finished, waiting for the cells before them
  std::int64_t next = first;                       // the next cell to deal
  // Cells below written have been handed on, those from written up to next are being run or wait
  // in pending, and those from next on are not dealt yet.
  std::int64_t written = first;
  int toldToStop = 0;
  const int others = cluster.Size() - 1;
  auto shown = WatchClock::now();
  RankWatch watch(cluster.Size(), shown);
  CellTimer timer;
  LoopGap gap(shown);

  // Writing the last row is not enough: each other rank must also get its empty grant, or it would
  // go on waiting for an answer. With other ranks present the loop therefore runs even when first
  // equals end.
  while (written < end || toldToStop < others) {
    const auto now = WatchClock::now();
    watch.Away(gap.Since(now));
    for (std::int32_t n = cells.Wanted(); n > 0 && next < end; --n, ++next) {
      cells.Add(next, grid.At(next));
      timer.Started(next, now);
    }
    AtlasCluster::Message message{};
    while (cluster.Receive(message)) {
      watch.Heard(message.rank, WatchClock::now());
      if (message.kind == AtlasCluster::Message::kRequest) {
        // With 3 cells left and 8 asked for, 3 are granted, and a later request gets 0, the sign
        // to stop. The minimum is taken in 64 bits, before the narrowing.
        const auto count = static_cast<std::int32_t>(std::min<std::int64_t>(message.count, end - next));
        cluster.Grant(message.rank, next, count);
        next += count;
        watch.Granted(message.rank, count);
        if (count == 0) {
          ++toldToStop;
          watch.Stopped(message.rank);
        }
      } else {
        pending.emplace(message.cell.id, message.cell.statistics);
        watch.Finished(message.rank, message.seconds);
        // Cells run on other ranks are added to the bar here, a whole cell's seeds at a time; this
        // rank's engine was given progress itself.
        if (progress != nullptr) progress->Advance(arguments.seeds.count);
      }
    }
    for (const FinishedCell& cell : cells.Wait(others > 0 ? kPoll : kProgressInterval)) {
      pending.emplace(cell.id, cell.statistics);
      watch.Finished(0, timer.Finished(cell.id, WatchClock::now()));
    }
    if (others > 0) {
      // Checked after the waiting messages have been taken in, so a rank that has just reported is
      // not judged by its earlier silence.
      why = watch.Lost(WatchClock::now());
      if (!why.empty()) return AtlasLead::RankLost;
    }
    std::vector<FinishedCell> ready;
    // The map is sorted by cell, so the loop stops at the first gap: with written at 5 and cells
    // 5, 6 and 8 pending, 5 and 6 go out and 8 waits for 7.
    for (auto it = pending.begin(); it != pending.end() && it->first == written; it = pending.erase(it)) {
      ready.push_back(FinishedCell{it->first, it->second});
      ++written;
    }
    if (!ready.empty() && !write(ready)) return AtlasLead::WriteFailed;
    if (progress != nullptr && WatchClock::now() - shown >= kProgressInterval) {
      progress->Show(CellsLead(written - first, end - first));
      // Cells finished, not only written: rows wait in order behind a slow cell.
      if (log != nullptr) {
        log->Tick(CellsDone(written - first + static_cast<std::int64_t>(pending.size()), end - first),
                  progress->Done(), (end - first) * arguments.seeds.count);
      }
      shown = WatchClock::now();
    }
  }
  if (progress != nullptr) progress->Finish(CellsLead(written - first, end - first));
  return AtlasLead::Done;
}

bool FollowAtlas(const AtlasArguments& arguments, AtlasCluster& cluster, std::string& why) {
  CellsEngine cells(arguments.seeds, arguments.fromGeneration, arguments.threads, nullptr);
  CellTimer timer;
  bool asked = false;
  bool noMore = false;
  auto askedAt = WatchClock::now();
  auto askedWall = std::chrono::system_clock::now();
  LoopGap gap(askedAt);
  // An empty grant ends the asking, not the work: cells still in hand are finished and sent first.
  while (!noMore || cells.InHand() > 0) {
    // Moves the start of the wait forward by what gap reports, so that this time is not counted as
    // rank 0's silence.
    askedAt += gap.Since(WatchClock::now());
    if (!noMore && !asked) {
      if (const std::int32_t wanted = cells.Wanted(); wanted > 0) {
        cluster.Request(wanted);
        // Stays set until the grant arrives, which keeps a second request from going out and marks
        // that an answer is due.
        asked = true;
        askedAt = WatchClock::now();
        askedWall = std::chrono::system_clock::now();
      }
    }
    std::int64_t granted = 0;
    std::int32_t count = 0;
    if (asked && cluster.Granted(granted, count)) {
      asked = false;
      noMore = count == 0;
      const auto now = WatchClock::now();
      for (std::int32_t i = 0; i < count; ++i) {
        cells.Add(granted + i, arguments.grid.At(granted + i));
        timer.Started(granted + i, now);
      }
    }
    for (const FinishedCell& cell : cells.Wait(kPoll)) {
      cluster.Send(cell, timer.Finished(cell.id, WatchClock::now()));
    }
    // Rank 0 answers within moments; an answer this late means it is gone. Until a cell has
    // finished here there is no measure, and the rank waits on.
    const auto silent = WatchClock::now() - askedAt;
    if (asked && timer.Longest() > 0 && silent > Patience(timer.Longest())) {
      char seconds[64];
      std::snprintf(seconds, sizeof seconds, " (%.0f s), where the longest cell here took %.2f s",
                    std::chrono::duration<double>(silent).count(), timer.Longest());
      why = "rank " + std::to_string(cluster.Rank()) + ": rank 0 has not answered since " +
            WallTime(askedWall) + seconds;
      return false;
    }
  }
  return true;
}
