// _tarnwick: the compiled half of the Python package tarnwick, over the batch command's libraries.
// Its calls take the command's flags as text and give numbers; the package (tarnwick/__init__.py)
// takes Python's arguments, makes the tables and documents everything.
#include <pybind11/pybind11.h>

#include "experiment/rate_text.h"
#include "experiment/run_arguments.h"
#include "python/src/model_calls.h"
#include "python/src/picture_calls.h"
#include "sim/simulation.h"
#include "tools/batch/atlas/atlas_grid.h"
#include "tools/batch/cli/batch_arguments.h"
#include "tools/batch/engine/cells_engine.h"
#include "tools/batch/engine/seed_range.h"

namespace py = pybind11;

namespace {

py::tuple Whole(const WholeRange& range) { return py::make_tuple(range.first, range.last); }

}  // namespace

PYBIND11_MODULE(_tarnwick, m) {
  m.doc() = "The compiled calls under the tarnwick package; use tarnwick itself.";
  m.attr("POPULATION") = populationSize;
  m.attr("GENES") = geneCount;
  m.attr("GENERATIONS") = generationCount;
  m.attr("SEEDS") = kSeedCount;
  m.attr("DEFAULT_CULL") = kExperimentCullCount;
  m.attr("DEFAULT_CROSSOVER") = kExperimentCrossoverPercent;
  m.attr("DEFAULT_FROM_GENERATION") = kDefaultFromGeneration;
  m.attr("MAX_THREADS") = kMaxThreads;
  m.attr("RANGE_ERROR") = kRangeErrorText;
  m.attr("MAX_RATE_TEXT_LENGTH") = kMaxRateTextLength;
  // The atlas's whole space, its default, first and last of each.
  const AtlasGrid whole{};
  m.attr("ATLAS_CULLS") = Whole(whole.cull);
  m.attr("ATLAS_CROSSOVERS") = Whole(whole.crossover);
  m.attr("ATLAS_MUTATIONS") = Whole(whole.mutation);
  BindModelCalls(m);
  BindPictureCalls(m);
}
