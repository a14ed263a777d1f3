// Rank 0's loop serves the other ranks' requests, keeps its own threads fed and writes whatever
// became next; it waits on its own cells for a millisecond at most when other ranks may call, so
// that a request is answered long before the asking rank's threads run dry.
#include "tools/batch/atlas/atlas_run.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "tools/batch/engine/progress_bar.h"

namespace {

constexpr std::chrono::milliseconds kPoll{1};

std::string CellsLead(std::int64_t done, std::int64_t total) {
  return "cells " + std::to_string(done) + "/" + std::to_string(total) + "  ";
}

}  // namespace

bool LeadAtlas(const AtlasArguments& arguments, std::int64_t first, AtlasCluster& cluster,
               ProgressBar* progress, const std::function<bool(std::span<const FinishedCell>)>& write) {
  const AtlasGrid& grid = arguments.grid;
  const std::int64_t end = grid.Cells();
  CellsEngine cells(arguments.seeds, arguments.fromGeneration, arguments.threads, progress);
  std::map<std::int64_t, CellStatistics> pending;  // finished, waiting for the cells before them
  std::int64_t next = first;                       // the next cell to deal
  std::int64_t written = first;
  int toldToStop = 0;
  const int others = cluster.Size() - 1;
  auto shown = std::chrono::steady_clock::now();

  while (written < end || toldToStop < others) {
    for (std::int32_t n = cells.Wanted(); n > 0 && next < end; --n, ++next) cells.Add(next, grid.At(next));
    AtlasCluster::Message message{};
    while (cluster.Receive(message)) {
      if (message.kind == AtlasCluster::Message::kRequest) {
        const auto count = static_cast<std::int32_t>(std::min<std::int64_t>(message.count, end - next));
        cluster.Grant(message.rank, next, count);
        next += count;
        toldToStop += count == 0 ? 1 : 0;
      } else {
        pending.emplace(message.cell.id, message.cell.statistics);
        if (progress != nullptr) progress->Advance(arguments.seeds.count);
      }
    }
    for (const FinishedCell& cell : cells.Wait(others > 0 ? kPoll : kProgressInterval)) {
      pending.emplace(cell.id, cell.statistics);
    }
    std::vector<FinishedCell> ready;
    for (auto it = pending.begin(); it != pending.end() && it->first == written; it = pending.erase(it)) {
      ready.push_back(FinishedCell{it->first, it->second});
      ++written;
    }
    if (!ready.empty() && !write(ready)) return false;
    if (progress != nullptr && std::chrono::steady_clock::now() - shown >= kProgressInterval) {
      progress->Show(CellsLead(written - first, end - first));
      shown = std::chrono::steady_clock::now();
    }
  }
  if (progress != nullptr) progress->Finish(CellsLead(written - first, end - first));
  return true;
}

void FollowAtlas(const AtlasArguments& arguments, AtlasCluster& cluster) {
  CellsEngine cells(arguments.seeds, arguments.fromGeneration, arguments.threads, nullptr);
  bool asked = false;
  bool noMore = false;
  while (!noMore || cells.InHand() > 0) {
    if (!noMore && !asked) {
      if (const std::int32_t wanted = cells.Wanted(); wanted > 0) {
        cluster.Request(wanted);
        asked = true;
      }
    }
    std::int64_t granted = 0;
    std::int32_t count = 0;
    if (asked && cluster.Granted(granted, count)) {
      asked = false;
      noMore = count == 0;
      for (std::int32_t i = 0; i < count; ++i) cells.Add(granted + i, arguments.grid.At(granted + i));
    }
    for (const FinishedCell& cell : cells.Wait(kPoll)) cluster.Send(cell);
  }
}
