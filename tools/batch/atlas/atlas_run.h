// Running the atlas's cells over the ranks of a job: rank 0 deals them out in order, a run of
// cells at a time, to itself and to whichever rank asks (cells with crossover below 100 cost
// more, so a fixed split would leave ranks idle), and passes the finished ones on in cell order.
// Each rank runs its cells on its own threads (cells_engine.h). Writing the rows is the caller's.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "tools/batch/atlas/atlas_cluster.h"
#include "tools/batch/atlas/atlas_grid.h"

class ProgressBar;

// Rank 0: the cells from `first` to the grid's end. `write` gets the finished cells in order, as
// soon as each is next; its false ends the run and is returned. `progress` counts every rank's runs.
bool LeadAtlas(const AtlasArguments& arguments, std::int64_t first, AtlasCluster& cluster,
               ProgressBar* progress, const std::function<bool(std::span<const FinishedCell>)>& write);

// The other ranks: run the cells that rank 0 grants until it grants no more.
void FollowAtlas(const AtlasArguments& arguments, AtlasCluster& cluster);
