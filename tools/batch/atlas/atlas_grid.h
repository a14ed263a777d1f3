// The atlas's cells and its text: the ranges of cull, crossover and mutation percentage, the cell
// at each place of the file (cull outermost, mutation innermost), the header that records the
// arguments, and one row per cell. Running the cells is cells_engine.h's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "sim/model_sizes.h"
#include "tools/batch/cli/arguments.h"
#include "tools/batch/cli/batch_arguments.h"
#include "tools/batch/engine/cells_engine.h"
#include "tools/batch/engine/seed_runs.h"

struct WholeRange {
  std::int16_t first;
  std::int16_t last;
  std::int32_t Count() const { return last - first + 1; }
};

struct AtlasGrid {
  WholeRange cull{0, cullCountMax};
  WholeRange crossover{0, hundredPercent};
  WholeRange mutation{0, hundredPercent};

  std::int64_t Cells() const { return std::int64_t{cull.Count()} * crossover.Count() * mutation.Count(); }
  // The cell on line `index` of the rows.
  ModelSettings At(std::int64_t index) const;
};

// The K-th of N equal shares of the grid's cells, for a job array: 1/1 is the whole grid.
struct AtlasPart {
  std::int32_t index = 1;
  std::int32_t count = 1;
};

// The cells [begin, end) of the grid's rows.
struct CellSpan {
  std::int64_t begin;
  std::int64_t end;
};
CellSpan PartCells(const AtlasGrid& grid, AtlasPart part);

struct AtlasArguments {
  AtlasGrid grid;
  AtlasPart part;
  SeedRange seeds;
  std::int16_t fromGeneration;
  std::int32_t threads;
  bool threadsGiven;  // false: the default, which ranks on one node divide between them
  std::string out;
  bool resume;
  std::optional<std::string> picture;
};

extern const char kAtlasColumns[];

// The flags of the atlas command, read and checked; `error` names the first bad one.
bool TakeAtlasArguments(const FlagValues& values, AtlasArguments& out, std::string& error);
// Those of them that say what to run (the grid, the seeds, the first generation, the threads),
// without the files, for a caller that takes the rows itself.
bool TakeAtlasRuns(const FlagValues& values, AtlasArguments& out, std::string& error);

// The two lines that open the file: the arguments that decide its rows, always spelt the same way
// (so a resumed job can compare them), then the column names.
std::string AtlasHeader(const AtlasArguments& arguments);

// "cull,crossover,mutation_percent,mean,p5,p95,median,sd" with each statistic as "%.9g".
std::string AtlasRow(const ModelSettings& cell, const CellStatistics& statistics);

// The cell a row names, read from its first three fields; nullopt for a line that is not a row.
std::optional<ModelSettings> AtlasRowCell(std::string_view line);

// A row read back, with its mean as the float that its text reads as.
struct AtlasRowValues {
  ModelSettings cell;
  CellStatistics statistics;
  float mean;
};
// `line` (without its '\n') read back only when it is byte for byte what AtlasRow writes for the
// values it holds, every statistic finite; nullopt for anything else.
std::optional<AtlasRowValues> ReadAtlasRow(std::string_view line);
