// Ranks group by host and identical core sets, in rank order, so that every rank of a group
// computes the same division without asking the others again.
#include "tools/batch/atlas/cluster/atlas_cores.h"

#include <sched.h>

#include <algorithm>
#include <map>
#include <utility>

#include "tools/batch/engine/parallel_for.h"

namespace {

// Turns the core sets and requested thread counts of ranks into thread counts, and placed ranks
// into a count of busy cores and printable lines. OwnCores asks the system; the rest work from
// their arguments alone. A rank is known by its index in the span, so the caller's order decides
// both who gets the larger share in DivideCores and which numbers LayoutLines prints. DivideCores
// takes one node's ranks, while CoresUsed and LayoutLines tell the hosts apart themselves.
std::string Ranks(const std::vector<std::size_t>& ranks) {
  std::string text;
  for (std::size_t i = 0; i < ranks.size();) {
    std::size_t j = i;
    while (j + 1 < ranks.size() && ranks[j + 1] == ranks[j] + 1) ++j;
    if (!text.empty()) text += ",";
    text += std::to_string(ranks[i]);
    // A run of two is written as a pair and a longer one as a range: 0, 1, 2, 5, 6 becomes
    // "0-2,5,6".
    if (j > i) text += (j == i + 1 ? "," : "-") + std::to_string(ranks[j]);
    i = j + 1;
  }
  return text;
}

std::string Count(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

CoreSet OwnCores() {
  CoreSet cores;
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    for (std::size_t core = 0; core < cores.size(); ++core) cores[core] = CPU_ISSET(core, &set);
  }
  // Reached when the call failed, since the set is then still empty; an empty set would leave
  // DivideCores nothing to share out.
  if (cores.none()) {
    // Unknown: as many as the processors this process is said to have.
    for (std::int32_t core = 0; core < DefaultThreadCount(); ++core)
      cores.set(static_cast<std::size_t>(core));
  }
  return cores;
}

std::string CoreList(const CoreSet& cores) {
  std::string text;
  for (std::size_t core = 0; core < cores.size(); ++core) {
    if (!cores[core]) continue;
    std::size_t last = core;
    while (last + 1 < cores.size() && cores[last + 1]) ++last;
    if (!text.empty()) text += ",";
    text += std::to_string(core);
    if (last > core) text += (last == core + 1 ? "," : "-") + std::to_string(last);
    // The loop's own increment then steps past the end of the run.
    core = last;
  }
  return text;
}

std::vector<std::int32_t> DivideCores(std::span<const NodeRank> ranks) {
  std::vector<std::int32_t> threads(ranks.size());
  for (std::size_t i = 0; i < ranks.size(); ++i) {
    if (ranks[i].asked > 0) {
      threads[i] = ranks[i].asked;
      continue;
    }
    std::int64_t sharing = 0;
    std::int64_t place = 0;
    for (std::size_t j = 0; j < ranks.size(); ++j) {
      // Only identical sets share; sets that merely overlap are divided apart. A rank that asked
      // for its own count still takes a place here, so the others do not grow into its part.
      if (ranks[j].cores != ranks[i].cores) continue;
      place += j < i ? 1 : 0;
      ++sharing;
    }
    // Equal shares, the larger ones last: 15 cores over 4 ranks are 3, 4, 4, 4.
    const auto cores = static_cast<std::int64_t>(ranks[i].cores.count());
    // Differences of rounded-down running totals, so the shares add up to exactly the set's cores.
    // For 15 cores and 4 ranks the totals are 0, 3, 7, 11, 15. The divisor is at least 1, as rank
    // i matches itself.
    const std::int64_t share = cores * (place + 1) / sharing - cores * place / sharing;
    // With more ranks than cores some shares come out as 0: 2 cores over 3 ranks give 0, 1, 1.
    threads[i] = static_cast<std::int32_t>(std::max<std::int64_t>(1, share));
  }
  return threads;
}

std::int64_t CoresUsed(std::span<const PlacedRank> ranks) {
  // The inner key is the set as text, because a bitset has no ordering for a map.
  std::map<std::string, std::map<std::string, std::pair<CoreSet, std::int64_t>>> hosts;
  for (const PlacedRank& rank : ranks) {
    auto& group = hosts[rank.host][rank.cores.to_string()];
    group.first = rank.cores;
    group.second += rank.threads;
  }
  std::int64_t used = 0;
  for (const auto& [host, groups] : hosts) {
    CoreSet all;
    std::int64_t busy = 0;
    for (const auto& [key, group] : groups) {
      all |= group.first;
      busy += std::min<std::int64_t>(group.second, static_cast<std::int64_t>(group.first.count()));
    }
    // Overlapping sets would count their common cores twice, so the host's sum is capped by the
    // union of its sets.
    used += std::min<std::int64_t>(busy, static_cast<std::int64_t>(all.count()));
  }
  return used;
}

std::vector<std::string> LayoutLines(std::span<const PlacedRank> ranks) {
  std::vector<std::string> lines;
  std::vector<bool> shown(ranks.size());
  for (std::size_t i = 0; i < ranks.size(); ++i) {
    if (shown[i]) continue;
    std::vector<std::size_t> group;
    std::string threads;
    // Starting at i is enough: an earlier rank of the same group would have marked i as shown.
    for (std::size_t j = i; j < ranks.size(); ++j) {
      if (shown[j] || ranks[j].host != ranks[i].host || ranks[j].cores != ranks[i].cores) continue;
      shown[j] = true;
      group.push_back(j);
      threads += (threads.empty() ? "" : " + ") + std::to_string(ranks[j].threads);
    }
    const std::size_t cores = ranks[i].cores.count();
    const std::string where = Count(cores, "core", "cores") + " (" + CoreList(ranks[i].cores) + ")";
    lines.push_back(ranks[i].host + ": " + (group.size() == 1 ? "rank " : "ranks ") + Ranks(group) +
                    (group.size() == 1 ? " on " : " share ") + where + ": " + threads +
                    (group.size() == 1 && ranks[i].threads == 1 ? " thread" : " threads"));
  }
  return lines;
}
