// Many cells run to the end on one cells engine, for a caller that wants every cell's statistics
// back at once rather than row by row (the Python module's atlas); the engine is cells_engine.h.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "tools/batch/engine/cells_engine.h"

// Cells 0 to count - 1, cellAt(i) the settings of cell i, given to the engine only as it wants
// them, so that memory stays that of a few cells however many there are. Entry i is cell i's
// statistics. Every run advances `progress`; a stopped bar ends it with StoppedEarly.
std::vector<CellStatistics> RunCells(std::int64_t count,
                                     const std::function<ModelSettings(std::int64_t)>& cellAt,
                                     SeedRange seeds, std::int16_t fromGeneration, std::int32_t threads,
                                     ProgressBar* progress);
