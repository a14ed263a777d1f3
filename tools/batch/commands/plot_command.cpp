// The plot command: the run as series makes it, the picture as the graph control shows it.
#include "tools/batch/commands/plot_command.h"

#include <ostream>
#include <string>

#include "experiment/run_arguments.h"
#include "graph/graph_size.h"
#include "tools/batch/cli/batch_arguments.h"
#include "tools/batch/cli/batch_output.h"
#include "tools/batch/cli/read_flags.h"
#include "tools/batch/cli/single_run_arguments.h"
#include "tools/batch/commands/graph_pictures.h"
#include "tools/batch/engine/seed_runs.h"
#include "tools/output_file/png_output.h"

namespace {

// The help, with the graph's size as the graph code has it.
const std::string& PlotHelp() {
  // The text is joined at run time because the size comes from constants. Being a function-local
  // static, it is built once, on the first call, and the c_str() pointer given to ReadFlags stays
  // valid until the program ends.
  static const std::string help =
      "Usage: tarnwick-sim plot --rate TEXT --seed N --out FILE.png [--cull C] [--crossover X]\n"
      "\n"
      "Draws one run into FILE.png exactly as the program's graph shows it once the whole curve is\n"
      "revealed, when Plot is clicked with the rate TEXT typed and a clock reading whose low 16 bits\n"
      "are N: the same axes, labels, font and red curve, " +
      std::to_string(kGraphWidth) + " x " + std::to_string(kGraphHeight) +
      " pixels, drawn by the program's\n"
      "own graph code.\n"
      "\n"
      "  --rate TEXT     the allelic mutation rate, read by the rate field's rule (0 to 1).\n"
      "  --seed N        the generator's seed, 0 to 65535.\n"
      "  --out FILE.png  the picture to write; it appears whole or not at all.\n"
      "  --cull C        how many of the least fit never breed, 0 to 99 (default 20, as the program).\n"
      "  --crossover X   the chance in percent of a crossed child, 0 to 100 (default 100, as the\n"
      "                  program).\n"
      "  --help          this text.\n"
      "\n"
      "Nothing is printed on success. A bad argument prints a message on stderr and exits with\n"
      "status 2; an output that cannot be written, or memory that cannot be had, with status 1.\n"
      "Either way no file is left behind. A device or a pipe (/dev/stdout) is written into, never\n"
      "replaced; a symbolic link is followed.\n";
  return help;
}

constexpr std::string_view kCommand = "plot";

}  // namespace

int RunPlotCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  FlagValues values;
  // A value here means that reading the flags has already settled the command, as --help does, and
  // it is the exit status to return. An empty optional means carry on.
  if (const std::optional<int> ended = ReadFlags(args, FlagsWith(kSingleRunFlags, {{"--out", true}}),
                                                 kCommand, PlotHelp().c_str(), out, err, values))
    return *ended;

  std::string error;
  float rate = 0.0f;
  SingleRun run{};
  // The checks stop at the first failure, so error holds the message for one argument, and the
  // rate's comes before the others.
  if (!TakeRate(values, rate, error) || !TakeSingleRun(values, run, error)) {
    return RefuseArgument(err, kCommand, error);
  }
  const auto outPath = values.find("--out");
  // Tested after the rate and the run's arguments, so a command line with a bad rate and no --out
  // is told about the rate.
  if (outPath == values.end()) return RefuseArgument(err, kCommand, "--out is required");
  // The output is opened before the model runs, so a path that cannot be written is refused
  // without computing anything. Open returns a kind of error rather than a bool, and RefuseOutput
  // needs that kind as well as the message.
  PngOutput picture;
  if (const OutputError opened = picture.Open(outPath->second, error); opened != OutputError::None)
    return RefuseOutput(err, kCommand, opened, error);

  LoadSeries series{};
  // The braces hold the mutation percentage, the cull and the crossover, in that order. The
  // percentage is the stored rate in whole percent, truncated, so 0.29 runs as 28.
  RunSeed({MutationPercent(rate), run.cull, run.crossover}, run.seed, series);
  // The picture reaches the output only here, after the run and the drawing are done; the returns
  // above leave without a Commit.
  if (!picture.Commit(ProgramGraphPicture(series), error)) return ReportFailure(err, kCommand, error);
  return 0;
}
