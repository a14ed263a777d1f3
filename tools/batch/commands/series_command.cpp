// The series command: read the arguments as the program would, seed, run, print.
#include "tools/batch/commands/series_command.h"

#include <array>
#include <ostream>
#include <string>

#include "experiment/rate_text.h"
#include "experiment/run_arguments.h"
#include "experiment/series_output.h"
#include "sim/random.h"
#include "sim/simulation.h"
#include "tools/batch/cli/arguments.h"
#include "tools/batch/cli/batch_output.h"
#include "tools/batch/cli/read_flags.h"
#include "tools/batch/cli/single_run_arguments.h"

// A const at namespace scope is private to its source file by default in C++. The extern
// declaration in the header, included above, is what lets other files link to this text.
const char kSeriesHelp[] =
    "Usage: tarnwick-sim series --rate TEXT --seed N [--cull C] [--crossover X] [--format "
    "csv|json]\n"
    "\n"
    "One run of the model, exactly as the program makes it when Plot is clicked with the rate\n"
    "TEXT typed and a clock reading whose low 16 bits are N.\n"
    "\n"
    "  --rate TEXT     the allelic mutation rate, read by the rate field's rule: at most 8\n"
    "                  characters, leading zeros, a whole part of 0 or 1, a point and digits,\n"
    "                  from 0 to 1. The stored single-precision value sets the mutation\n"
    "                  percentage, truncated: 0.29 is stored as 0.289999992 and gives 28.\n"
    "  --seed N        the generator's seed, 0 to 65535 (the program uses the low 16 bits of\n"
    "                  its millisecond clock, so these are all the runs it can make).\n"
    "  --cull C        how many of the least fit genomes never breed, 0 to 99 (default 20, as\n"
    "                  the program).\n"
    "  --crossover X   the chance in percent that a child takes its second half from a second\n"
    "                  parent, 0 to 100 (default 100, as the program).\n"
    "  --format F      csv (default): the header generation,load,bits and one line per\n"
    "                  generation 0 to 99; json: the same series with the arguments beside it.\n"
    "  --help          this text.\n"
    "\n"
    "Each load is printed with 9 significant digits, which read back to the same single-\n"
    "precision value, and as its bit pattern in hexadecimal. A bad argument prints a message\n"
    "on stderr, nothing on stdout, and exits with status 2.\n";

namespace {

constexpr std::string_view kCommand = "series";
// The values --format accepts. A new one also needs a branch where the result is printed, since
// that line tests for "json" alone and prints CSV for the rest.
constexpr std::array<std::string_view, 2> kFormats{"csv", "json"};

}  // namespace

int RunSeriesCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  FlagValues values;
  if (const std::optional<int> ended = ReadFlags(args, FlagsWith(kSingleRunFlags, {{"--format", true}}),
                                                 kCommand, kSeriesHelp, out, err, values))
    return *ended;
  // Looked up before the other arguments are checked, so a bare "series" is told about --rate
  // rather than --seed.
  auto rateText = values.find("--rate");
  if (rateText == values.end()) {
    return RefuseArgument(err, kCommand, "--rate is required");
  }
  std::string error;
  SingleRun single{};
  std::string format;
  // These arguments are checked before the rate's text is parsed: with --rate 2 and --seed 65536
  // together, the message is about the seed.
  if (!TakeSingleRun(values, single, error) || !TakeChoice(values, "--format", kFormats, format, error)) {
    return RefuseArgument(err, kCommand, error);
  }
  std::optional<float> rate = ParseRateText(rateText->second);
  // This refusal does not go through RefuseArgument, which would put the command's name in front
  // of the message.
  if (!rate) {
    // The same words as the program's range error box.
    err << kRangeErrorText << "\n";
    return 2;
  }

  // The fields are filled by position, so their order must match SeriesRun. The typed text is kept
  // beside the number because the output repeats it as typed, "0.10" staying "0.10". The last
  // braces zero the series until the run fills it.
  SeriesRun run{rateText->second, *rate, MutationPercent(*rate), single.seed, single.cull,
                single.crossover, {}};
  // Seeding must come right before the run: RunSimulation is not given the seed and draws from the
  // generator's current state.
  SeedRandom(run.seed);
  RunSimulation(run.series, run.cull, run.mutationPercent, run.crossover);

  // PrintResult supplies the exit status, so a stream that refuses the text turns a finished run
  // into status 1.
  return PrintResult(out, err, kCommand, format == "json" ? SeriesJson(run) : SeriesCsv(run));
}
