// Running the atlas's cells over the ranks of a job: rank 0 deals them out in order, a run of
// cells at a time, to itself and to whichever rank asks (cells with crossover below 100 cost
// more, so a fixed split would leave ranks idle), and passes the finished ones on in cell order.
// Each rank runs its cells on its own threads (cells_engine.h). A rank that falls silent far
// longer than its cells take is taken for dead (atlas_watch.h). Writing the rows is the caller's.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "tools/batch/atlas/atlas_grid.h"
#include "tools/batch/atlas/cluster/atlas_cluster.h"

class ProgressBar;
class ProgressLog;

enum class AtlasLead { Done, WriteFailed, RankLost };

// Rank 0: the cells from `first` to `end`. `write` gets the finished cells in order, as soon as
// each is next; its false ends the run (kWriteFailed). `progress` counts every rank's runs, and
// `log` reports them where no terminal shows the bar. kRankLost, with `why`, when another rank has
// gone silent.
AtlasLead LeadAtlas(const AtlasArguments& arguments, std::int64_t first, std::int64_t end,
                    AtlasCluster& cluster, ProgressBar* progress, ProgressLog* log,
                    const std::function<bool(std::span<const FinishedCell>)>& write, std::string& why);

// The other ranks: run the cells that rank 0 grants until it grants no more. False, with `why`,
// when rank 0 has stopped answering.
bool FollowAtlas(const AtlasArguments& arguments, AtlasCluster& cluster, std::string& why);
