// Each call reads its flags with the command's own readers, runs with the command's own engine
// (watched_work.h keeps Ctrl-C working), and hands numpy the numbers; the tables' column names are
// the command's own CSV headers. Making DataFrames of them is the package's (tarnwick/_tables.py).
#include "python/src/model_calls.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "experiment/rate_text.h"
#include "experiment/run_arguments.h"
#include "experiment/series_output.h"
#include "python/src/python_message.h"
#include "python/src/watched_work.h"
#include "sim/simulation.h"
#include "tools/batch/atlas/atlas_grid.h"
#include "tools/batch/cli/arguments.h"
#include "tools/batch/cli/batch_arguments.h"
#include "tools/batch/cli/single_run_arguments.h"
#include "tools/batch/commands/balance_table.h"
#include "tools/batch/commands/sweep_table.h"
#include "tools/batch/engine/huge_page_floats.h"
#include "tools/batch/engine/parallel_for.h"
#include "tools/batch/engine/progress_bar.h"
#include "tools/batch/engine/run_cells.h"
#include "tools/batch/engine/seed_runs.h"

namespace py = pybind11;

namespace {

// The length of one run's series, and so the row width of the matrix that Runs returns.
constexpr std::size_t kGenerations = std::tuple_size_v<LoadSeries>;

// Turns a refused flag into a Python ValueError. It never returns, so callers may use their parsed
// value straight after the check.
[[noreturn]] void Refuse(const std::string& commandMessage) {
  throw py::value_error(PythonMessage(commandMessage));
}

float Rate(const FlagValues& flags) {
  float rate = 0.0f;
  std::string error;
  if (!TakeRate(flags, rate, error)) Refuse(error);
  return rate;
}

BatchArguments Batch(const FlagValues& flags) {
  BatchArguments batch{};
  std::string error;
  if (!TakeBatchArguments(flags, batch, error)) Refuse(error);
  return batch;
}

// Balance's and the atlas's first generation pooled.
std::int16_t FromGeneration(const FlagValues& flags) {
  std::int32_t from = 0;
  std::string error;
  // Accepts 0 up to the last generation, generationCount - 1, and the bounds are checked before
  // the value narrows to 16 bits below.
  if (!TakeWholeNumber(flags, "--from-generation", 0, generationCount - 1, kDefaultFromGeneration, from,
                       error)) {
    Refuse(error);
  }
  return static_cast<std::int16_t>(from);
}

// The names of a CSV's columns, from its first line.
std::vector<std::string> Header(const std::string& csv) {
  std::vector<std::string> names;
  // Without a newline, find gives npos and substr takes the whole text, so a bare header line
  // works as well as a full CSV.
  const std::string line = csv.substr(0, csv.find('\n'));
  for (std::size_t start = 0;;) {
    const std::size_t comma = line.find(',', start);
    // For "a,b" the first pass takes one character from 0, "a", and moves start to 2. The second
    // finds no comma, so the length runs past the end, substr cuts it to "b", and the loop
    // returns. An empty line gives one empty name.
    names.push_back(line.substr(start, comma - start));
    if (comma == std::string::npos) return names;
    start = comma + 1;
  }
}

py::dict Seeds(const SeedRange& seeds) {
  py::dict d;
  d["first_seed"] = seeds.first;
  // The last seed is inclusive: first 5 with count 3 gives 7.
  d["last_seed"] = seeds.first + seeds.count - 1;
  d["seed_count"] = seeds.count;
  return d;
}

// What the JSON forms of the commands tell beside the table.
py::dict BatchFields(const BatchArguments& batch) {
  py::dict d = Seeds(batch.seeds);
  d["cull"] = batch.cull;
  d["crossover"] = batch.crossover;
  return d;
}

// The cells are not initialised, so a caller has to write every one before handing the array to
// Python.
py::array_t<double> Matrix(std::size_t rows, std::size_t columns) {
  return py::array_t<double>({static_cast<py::ssize_t>(rows), static_cast<py::ssize_t>(columns)});
}

std::int16_t MutationPercentOf(const std::string& text) {
  const std::optional<float> rate = ParseRateText(text);
  // Fails with the same text as stored_rate, so both calls refuse a bad rate alike.
  if (!rate) throw py::value_error(kRangeErrorText);
  return MutationPercent(*rate);
}

py::array_t<float> Series(const FlagValues& flags) {
  SingleRun single{};
  std::string error;
  const float rate = Rate(flags);
  if (!TakeSingleRun(flags, single, error)) Refuse(error);
  LoadSeries series{};
  {
    // Lets other Python threads run during the simulation. The block may touch only C++ values;
    // the lock is taken back at its end, before the numpy array is made. The flags are checked
    // earlier because Refuse raises a Python exception.
    py::gil_scoped_release released;
    RunSeed({MutationPercent(rate), single.cull, single.crossover}, single.seed, series);
  }
  py::array_t<float> loads(static_cast<py::ssize_t>(series.size()));
  // Copies the raw bytes, which relies on LoadSeries holding nothing but its floats, in order.
  std::memcpy(loads.mutable_data(), series.data(), sizeof series);
  return loads;
}

// The matrix lives in one block, which numpy borrows: the capsule that is the array's base holds
// the block's address (what a test compares with the array's) and, as its context, the owner.
py::array_t<float> Runs(const FlagValues& flags, const py::object& report) {
  const float rate = Rate(flags);
  const BatchArguments batch = Batch(flags);
  const auto count = static_cast<std::size_t>(batch.seeds.count);
  // One row of kGenerations floats per seed, filled in place by RunSeedRows so the matrix is never
  // copied.
  auto block = std::make_unique<HugePageFloats>(count * kGenerations);
  ProgressBar bar(nullptr, batch.seeds.count);
  RunWatched(bar, batch.seeds.count, report, [&] {
    RunSeedRows({MutationPercent(rate), batch.cull, batch.crossover}, batch.seeds, batch.threads,
                {block->data(), count * kGenerations}, &bar);
  });
  // Read before release() below, which leaves block null.
  float* data = block->data();
  // Runs when the last reference to the capsule goes, normally with the last array that uses the
  // memory. It deletes the owner kept in the context, because the capsule's own pointer is only
  // the address of the floats.
  PyObject* capsule = PyCapsule_New(data, "tarnwick.runs", [](PyObject* self) {
    delete static_cast<HugePageFloats*>(PyCapsule_GetContext(self));
  });
  // Until both calls succeed, block still owns the memory. If setting the context fails, the
  // capsule's destructor finds a null context and deletes nothing, and block frees the floats as
  // the exception leaves.
  if (capsule == nullptr || PyCapsule_SetContext(capsule, block.get()) != 0) {
    Py_XDECREF(capsule);
    throw py::error_already_set();
  }
  // The capsule is now the owner; releasing earlier would leak on the failure path, and not
  // releasing would free the memory twice.
  block.release();
  // Takes over the single reference PyCapsule_New returned; borrowing would add another and the
  // block would never be freed.
  const auto base = py::reinterpret_steal<py::object>(capsule);
  // Shape, then strides in bytes: a full row of floats to the next seed, one float to the next
  // generation. Passing a base makes numpy use the data where it lies and keep the capsule alive.
  return py::array_t<float>(
      {static_cast<py::ssize_t>(count), static_cast<py::ssize_t>(kGenerations)},
      {static_cast<py::ssize_t>(kGenerations * sizeof(float)), static_cast<py::ssize_t>(sizeof(float))}, data,
      base);
}

py::tuple Sweep(const FlagValues& flags, const py::object& report) {
  const float rate = Rate(flags);
  const BatchArguments batch = Batch(flags);
  const std::int16_t percent = MutationPercent(rate);
  SweepTable table{};
  ProgressBar bar(nullptr, batch.seeds.count);
  RunWatched(bar, batch.seeds.count, report, [&] {
    // The loads of all runs live only inside this lambda, so they are freed before the result
    // arrays are built; only the table is kept.
    const GenerationLoads loads =
        RunSeeds({percent, batch.cull, batch.crossover}, batch.seeds, batch.threads, &bar);
    table = SweepStatistics(loads, batch.threads);
  });
  py::array_t<double> values = Matrix(table.size(), 9);
  auto out = values.mutable_unchecked<2>();
  for (std::size_t g = 0; g < table.size(); ++g) {
    const LoadStatistics& s = table[g];
    // The order must match the columns of SweepCsv, whose header names them, and the count must
    // match the 9 given to Matrix.
    const double row[] = {s.mean, s.sd, s.min, s.p5, s.p25, s.median, s.p75, s.p95, s.max};
    for (std::size_t c = 0; c < std::size(row); ++c) out(g, c) = row[c];
  }
  py::dict about;
  about["rate_text"] = flags.at("--rate");
  about["rate"] = rate;
  about["rate_bits"] = FormatBits(rate);
  about["mutation_percent"] = percent;
  for (const auto& [key, value] : BatchFields(batch)) about[key] = value;
  // Only the header line is used, so an empty table serves as well as the computed one.
  return py::make_tuple(Header(SweepCsv(SweepTable{})), values, about);
}

py::tuple Balance(const FlagValues& flags, const py::object& report) {
  const BatchArguments batch = Batch(flags);
  const std::int16_t from = FromGeneration(flags);
  BalanceTable table{};
  // Progress counts one run per seed for each table row. Widening the seed count first keeps the
  // product in 64 bits.
  const std::int64_t total = std::int64_t{batch.seeds.count} * static_cast<std::int64_t>(table.size());
  ProgressBar bar(nullptr, total);
  RunWatched(bar, total, report, [&] { table = ComputeBalance(batch, from, &bar); });
  // The percents go in an array of their own to stay integers beside the double statistics.
  py::array_t<std::int16_t> percents(static_cast<py::ssize_t>(table.size()));
  py::array_t<double> values = Matrix(table.size(), 3);
  auto p = percents.mutable_unchecked<1>();
  auto out = values.mutable_unchecked<2>();
  for (std::size_t i = 0; i < table.size(); ++i) {
    p(i) = table[i].mutationPercent;
    out(i, 0) = table[i].mean;
    out(i, 1) = table[i].p5;
    out(i, 2) = table[i].p95;
  }
  py::dict about = BatchFields(batch);
  about["from_generation"] = from;
  return py::make_tuple(Header(BalanceCsv(table)), percents, values, about);
}

py::tuple Atlas(const FlagValues& flags, const py::object& report) {
  AtlasArguments arguments{};
  std::string error;
  if (!TakeAtlasRuns(flags, arguments, error)) Refuse(error);
  const AtlasGrid& grid = arguments.grid;
  const std::int64_t cells = grid.Cells();
  // One run for each seed in each cell.
  const std::int64_t total = cells * arguments.seeds.count;
  std::vector<CellStatistics> statistics;
  ProgressBar bar(nullptr, total);
  RunWatched(bar, total, report, [&] {
    // Statistics come back by cell index. The loop below calls grid.At(i) again to pair each
    // result with its settings, so At has to give the same answer for the same index.
    statistics = RunCells(
        cells, [&](std::int64_t i) { return grid.At(i); }, arguments.seeds, arguments.fromGeneration,
        arguments.threads, &bar);
  });
  const auto n = static_cast<std::size_t>(cells);
  py::array_t<std::int16_t> settings({static_cast<py::ssize_t>(n), py::ssize_t{3}});
  py::array_t<double> values = Matrix(n, 5);
  auto cell = settings.mutable_unchecked<2>();
  auto out = values.mutable_unchecked<2>();
  for (std::size_t i = 0; i < n; ++i) {
    const ModelSettings at = grid.At(static_cast<std::int64_t>(i));
    cell(i, 0) = at.cull;
    cell(i, 1) = at.crossover;
    cell(i, 2) = at.mutationPercent;
    const CellStatistics& s = statistics[i];
    // Median and sd come after the percentiles here, unlike in Sweep; the order has to follow
    // kAtlasColumns.
    const double row[] = {s.mean, s.p5, s.p95, s.median, s.sd};
    for (std::size_t c = 0; c < std::size(row); ++c) out(i, c) = row[c];
  }
  py::dict about = Seeds(arguments.seeds);
  about["from_generation"] = arguments.fromGeneration;
  return py::make_tuple(Header(kAtlasColumns), settings, values, about);
}

}  // namespace

// Registers the calls under their Python names. Those that take "report" run under RunWatched with
// a progress bar; series, a single run, does without.
void BindModelCalls(py::module_& m) {
  m.def(
      "stored_rate",
      [](const std::string& text) {
        const std::optional<float> rate = ParseRateText(text);
        if (!rate) throw py::value_error(kRangeErrorText);
        // Python receives the stored float widened to a double, so any rounding to single
        // precision shows: the float nearest 0.1 reads as about 0.1000000015.
        return *rate;
      },
      py::arg("text"));
  m.def("mutation_percent", &MutationPercentOf, py::arg("text"));
  m.def("series", &Series, py::arg("flags"));
  m.def("runs", &Runs, py::arg("flags"), py::arg("report"));
  m.def("sweep", &Sweep, py::arg("flags"), py::arg("report"));
  m.def("balance", &Balance, py::arg("flags"), py::arg("report"));
  m.def("atlas", &Atlas, py::arg("flags"), py::arg("report"));
  m.def("progress_line", &ProgressLine, py::arg("done"), py::arg("total"), py::arg("seconds"),
        py::arg("finished"));
  m.def("default_threads", &DefaultThreadCount);
}
