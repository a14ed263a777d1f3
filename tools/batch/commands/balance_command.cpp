// The balance command: read the arguments, make the table, print it, and draw it when asked.
#include "tools/batch/commands/balance_command.h"

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "sim/model_sizes.h"
#include "tools/batch/cli/batch_output.h"
#include "tools/batch/cli/read_flags.h"
#include "tools/batch/commands/balance_table.h"
#include "tools/batch/commands/graph_pictures.h"
#include "tools/batch/engine/progress_bar.h"
#include "tools/output_file/png_output.h"

// Carries one balance command from its words to its output. Flags are read and their values
// checked first, then the picture's place is opened, and only then are the runs made. The finished
// table is drawn and committed to the picture if one was asked for, and printed last. That order
// lets a bad argument or an unusable place end the command before the long computation, and keeps
// stdout empty when the picture fails.
const char kBalanceHelp[] =
    "Usage: tarnwick-sim balance [--seeds A-B] [--from-generation G] [--cull C] [--crossover X]\n"
    "                            [--threads N] [--format csv|json] [--out FILE.png]\n"
    "\n"
    "The mutation-selection balance of the program's model: for every mutation percentage from 0\n"
    "to 100, every seed of the range is run as the program runs it, and the loads of generations G\n"
    "to 99 of all those runs are pooled. Their mean and their 5th and 95th percentiles show where\n"
    "the load settles once mutation and selection balance, and how far it strays.\n"
    "\n"
    "  --seeds A-B          the seeds from A to B, 0 <= A <= B <= 65535, or one seed N (default\n"
    "                       0-65535, every run the program can make).\n"
    "  --from-generation G  the first generation counted, 0 to 99 (default 50).\n"
    "  --cull C             how many of the least fit never breed, 0 to 99 (default 20).\n"
    "  --crossover X        the chance in percent of a crossed child, 0 to 100 (default 100).\n"
    "  --threads N          runs in parallel, 1 to 1024 (default: the processors it may run on);\n"
    "                       the result is the same to the bit for every thread count.\n"
    "  --format F           csv (default): the header mutation_percent,mean,p5,p95 and one line per\n"
    "                       percentage 0 to 100; json: the same with the arguments beside it.\n"
    "  --out FILE.png       also draw the mean load against the mutation percentage over a shaded\n"
    "                       band from the 5th to the 95th percentile, on the program's graph axes.\n"
    "  --help               this text.\n"
    "\n"
    "A typed rate r gives the percentage floor(100 x r) of its stored single-precision value (0.29\n"
    "gives 28). The mean is computed in double precision; the percentiles interpolate linearly\n"
    "between order statistics at position (n - 1) x q. Every value is printed with 9 significant\n"
    "digits. The full table is 65536 x 101 runs: while it runs and stderr is a terminal, a progress\n"
    "bar goes there. A bad argument prints a message on stderr, nothing on stdout, and exits with\n"
    "status 2; an output that cannot be written, or memory that cannot be had, with status 1.\n"
    "Either way no file is left behind.\n";

namespace {

constexpr std::string_view kCommand = "balance";

// Splits the rows into three parallel series for the band graph. A value's index is its mutation
// percentage, because the table holds its rows in the order 0 to 100, so the rows must not be
// reordered or skipped here. The values narrow to float for drawing only; the printed text is made
// from the doubles.
platform::Surface Picture(const BalanceTable& table) {
  std::vector<float> low, mean, high;
  for (const BalanceRow& row : table) {
    low.push_back(static_cast<float>(row.p5));
    mean.push_back(static_cast<float>(row.mean));
    high.push_back(static_cast<float>(row.p95));
  }
  return BandGraphPicture(kMutationPercentAxis, low, mean, high);
}

}  // namespace

int RunBalanceCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err,
                      bool progress) {
  FlagValues values;
  // A value in the optional means the command is already over, and it is the exit status. Only an
  // empty optional lets the work go on with `values` filled.
  if (const std::optional<int> ended = ReadFlags(args, FlagsWith(kBatchFlags, {{"--from-generation", true}}),
                                                 kCommand, kBalanceHelp, out, err, values))
    return *ended;

  std::string error;
  BatchArguments batch{};
  std::int32_t from = 0;
  std::string format;
  // The checks stop at the first one that fails, so `error` holds the message of that argument
  // alone, and with several bad arguments the order here decides which is named.
  if (!TakeBatchArguments(values, batch, error) ||
      !TakeWholeNumber(values, "--from-generation", 0, generationCount - 1, kDefaultFromGeneration, from,
                       error) ||
      !TakeChoice(values, "--format", kTableFormats, format, error)) {
    return RefuseArgument(err, kCommand, error);
  }
  PngOutput picture;
  const auto outPath = values.find("--out");
  if (outPath != values.end()) {
    // Opened before any run is made, so a place that cannot be written is reported at once and not
    // after millions of runs. The kind of error goes along to RefuseOutput because the exit status
    // differs: a missing folder ends with 1, a name that is a folder with 2.
    if (const OutputError opened = picture.Open(outPath->second, error); opened != OutputError::None)
      return RefuseOutput(err, kCommand, opened, error);
  }

  // The value fits the narrower type, since the check above has held it to 0 to generationCount -
  // 1.
  const auto fromGeneration = static_cast<std::int16_t>(from);
  // The bar counts runs, one for each seed at each percentage: 8 seeds make 8 x 101 = 808, and the
  // full range 65536 x 101 = 6619136. Without a terminal it gets a null stream.
  ProgressBar bar(progress ? &err : nullptr, std::int64_t{batch.seeds.count} * BalanceTable{}.size());
  const BalanceTable table = ComputeBalance(batch, fromGeneration, &bar);
  // The bar is finished before anything else goes to `err`, as the shortfall message below shares
  // that stream with it.
  bar.Finish();
  ReportThreadShortfall(err, kCommand);

  // The picture is committed before the table is printed, so a failure here returns with nothing
  // on stdout. Without --out the picture is not even drawn.
  if (outPath != values.end() && !picture.Commit(Picture(table), error)) {
    return ReportFailure(err, kCommand, error);
  }
  return PrintResult(out, err, kCommand,
                     format == "json" ? BalanceJson(batch, fromGeneration, table) : BalanceCsv(table));
}
