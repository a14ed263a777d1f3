// The sweep command: read the arguments, run every seed, summarise, print, and draw when asked.
#include "tools/batch/commands/sweep_command.h"

#include <array>
#include <ostream>
#include <string>

#include "experiment/run_arguments.h"
#include "tools/batch/cli/batch_output.h"
#include "tools/batch/cli/read_flags.h"
#include "tools/batch/commands/graph_pictures.h"
#include "tools/batch/commands/sweep_table.h"
#include "tools/batch/engine/progress_bar.h"
#include "tools/batch/engine/seed_runs.h"
#include "tools/output_file/png_output.h"

const char kSweepHelp[] =
    "Usage: tarnwick-sim sweep --rate TEXT [--seeds A-B] [--cull C] [--crossover X]\n"
    "                          [--threads N] [--format csv|json] [--out FILE.png]\n"
    "\n"
    "Runs the model once for every seed of the range at the rate TEXT, as the program runs it, and\n"
    "prints for each generation the statistics of its load over those runs.\n"
    "\n"
    "The program seeds its generator from only the low 16 bits of its millisecond clock, so it can\n"
    "make no more than 65536 different runs for a rate. The full sweep (the default, seeds 0 to\n"
    "65535) is therefore the exact distribution of every curve the program can show for that rate:\n"
    "each seed gives one curve, and a click at a random moment makes every seed equally likely.\n"
    "\n"
    "  --rate TEXT     the allelic mutation rate, read by the rate field's rule (at most 8\n"
    "                  characters, 0 to 1); its stored value, times 100 and truncated, is the\n"
    "                  mutation percentage, as in the program.\n"
    "  --seeds A-B     the seeds from A to B, 0 <= A <= B <= 65535, or one seed N (default 0-65535).\n"
    "  --cull C        how many of the least fit never breed, 0 to 99 (default 20, as the program).\n"
    "  --crossover X   the chance in percent of a crossed child, 0 to 100 (default 100, as the\n"
    "                  program).\n"
    "  --threads N     runs in parallel, 1 to 1024 (default: the processors it may run on). The\n"
    "                  result is the same to the bit for every thread count.\n"
    "  --format F      csv (default): the header generation,mean,sd,min,p5,p25,median,p75,p95,max\n"
    "                  and one line per generation 0 to 99; json: the same table with the\n"
    "                  arguments beside it.\n"
    "  --out FILE.png  also draw the median curve over a shaded band from the 5th to the 95th\n"
    "                  percentile, on the program's graph axes.\n"
    "  --help          this text.\n"
    "\n"
    "The mean and the standard deviation (population form, divided by the number of seeds) are\n"
    "computed in double precision; the percentiles interpolate linearly between the order\n"
    "statistics at position (n - 1) x q. Every value is printed with 9 significant digits. While it\n"
    "runs and stderr is a terminal, a progress bar goes there; nothing does otherwise. A bad\n"
    "argument prints a message on stderr, nothing on stdout, and exits with status 2; an output\n"
    "that cannot be written, or memory that cannot be had, with status 1. Either way no file is\n"
    "left behind.\n";

namespace {

constexpr std::string_view kCommand = "sweep";

// Turns the table's rows into three columns in the order low, median, high, which is the order
// BandGraphPicture takes them in. Each row adds one value to each column, so the three have equal
// lengths, as the picture requires. The statistics are narrowed to float because the graph code
// draws floats; the printed table keeps the original values.
std::array<std::vector<float>, 3> BandOf(const SweepTable& table) {
  std::array<std::vector<float>, 3> band;
  for (const LoadStatistics& s : table) {
    band[0].push_back(static_cast<float>(s.p5));
    band[1].push_back(static_cast<float>(s.median));
    band[2].push_back(static_cast<float>(s.p95));
  }
  return band;
}

}  // namespace

int RunSweepCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err,
                    bool progress) {
  FlagValues values;
  // The shared batch flags do not include --rate, so it is added here for this command.
  if (const std::optional<int> ended =
          ReadFlags(args, FlagsWith(kBatchFlags, {{"--rate", true}}), kCommand, kSweepHelp, out, err, values))
    return *ended;

  std::string error;
  SweepDescription description{};
  std::string format;
  // The checks run left to right and stop at the first failure, so one message is printed even
  // when several arguments are bad.
  if (!TakeRate(values, description.rate, error) || !TakeBatchArguments(values, description.batch, error) ||
      !TakeChoice(values, "--format", kTableFormats, format, error)) {
    return RefuseArgument(err, kCommand, error);
  }
  // at throws for a missing key, so this line relies on TakeRate having already refused a command
  // without --rate.
  description.rateText = values.at("--rate");
  // Taken from the stored float and not from the typed text: "0.29" is stored just below 0.29 and
  // gives 28.
  description.mutationPercent = MutationPercent(description.rate);
  // Declared outside the test for --out because it is opened here and committed only after the
  // sweep. Opening first means that an unusable path is reported at once and not after up to 65536
  // runs. Without --out it is never opened.
  PngOutput picture;
  const auto outPath = values.find("--out");
  if (outPath != values.end()) {
    if (const OutputError opened = picture.Open(outPath->second, error); opened != OutputError::None)
      return RefuseOutput(err, kCommand, opened, error);
  }

  const BatchArguments& batch = description.batch;
  // A null stream means no bar is wanted. The total is the number of seeds, 65536 for the full
  // range, and RunSeeds gets the bar's address to report its progress.
  ProgressBar bar(progress ? &err : nullptr, batch.seeds.count);
  GenerationLoads loads =
      RunSeeds({description.mutationPercent, batch.cull, batch.crossover}, batch.seeds, batch.threads, &bar);
  // The bar writes to the same stream as the messages, so it has to be finished before the
  // shortfall report or an error can follow.
  bar.Finish();
  // The statistics need the loads of every seed together, so they can start only when RunSeeds has
  // returned.
  const SweepTable table = SweepStatistics(loads, batch.threads);
  ReportThreadShortfall(err, kCommand);

  if (outPath != values.end()) {
    const auto band = BandOf(table);
    // The picture is committed before the table is printed, so a failure here returns with nothing
    // on out. The median goes in as the curve, between the two edges of the band.
    if (!picture.Commit(BandGraphPicture(kGenerationAxis, band[0], band[1], band[2]), error)) {
      return ReportFailure(err, kCommand, error);
    }
  }
  // Only "json" is tested for, so CSV is the form for any other accepted value. The JSON form also
  // takes the description, because it prints the arguments beside the table.
  return PrintResult(out, err, kCommand, format == "json" ? SweepJson(description, table) : SweepCsv(table));
}
