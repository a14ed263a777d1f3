// The atlas command: every rank reads the arguments, rank 0 opens the file and tells the others
// whether and where to start, then rank 0 leads and writes while the others follow.
#include "tools/batch/atlas/atlas_command.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/batch/atlas/atlas_file.h"
#include "tools/batch/atlas/atlas_grid.h"
#include "tools/batch/atlas/atlas_merge.h"
#include "tools/batch/atlas/atlas_picture.h"
#include "tools/batch/atlas/atlas_run.h"
#include "tools/batch/atlas/atlas_status.h"
#include "tools/batch/atlas/cluster/atlas_cluster.h"
#include "tools/batch/cli/batch_output.h"
#include "tools/batch/engine/progress_bar.h"
#include "tools/batch/engine/progress_log.h"
#include "tools/output_file/png_output.h"

// The defaults and limits quoted here are plain text, so a change to a constant such as
// kProgressEveryDefault has to be repeated by hand.
const char kAtlasHelp[] =
    "Usage: tarnwick-sim atlas [--cull A-B] [--crossover X-Y] [--mutation P-Q] [--seeds S-T]\n"
    "                          [--from-generation G] [--threads N] --out FILE.csv [--resume]\n"
    "                          [--picture FILE.png] [--part K/N] [--progress-every S]\n"
    "       tarnwick-sim atlas --status FILE.csv\n"
    "       tarnwick-sim atlas --merge --out FILE.csv PART.csv ...\n"
    "\n"
    "The mutation-selection balance at every setting of the model: for each cell (a cull, a\n"
    "crossover and a mutation percentage) every seed of the range is run as the program runs it\n"
    "and the loads of generations G to 99 of all those runs are pooled, as balance pools them.\n"
    "\n"
    "  --cull A-B           how many of the least fit never breed, 0 to 99 (default 0-99).\n"
    "  --crossover X-Y      the chance in percent of a crossed child, 0 to 100 (default 0-100).\n"
    "  --mutation P-Q       the mutation percentages, 0 to 100 (default 0-100).\n"
    "  --seeds S-T          the seeds, 0 <= S <= T <= 65535, or one seed (default 0-65535).\n"
    "  --from-generation G  the first generation counted, 0 to 99 (default 50).\n"
    "  --threads N          runs in parallel in this process, 1 to 1024 (default: the processors\n"
    "                       it may run on); under MPI, in each rank, and ranks on one node that\n"
    "                       may run on the same processors divide them by default.\n"
    "  --out FILE.csv       the table: a line with these arguments, the header\n"
    "                       cull,crossover,mutation_percent,mean,p5,p95,median,sd and one row per\n"
    "                       cell, cull outermost, mutation innermost. Rows are written as the\n"
    "                       cells finish, in order, and synced to disk every few seconds.\n"
    "  --resume             continue FILE.csv: its arguments must be these; its complete rows are\n"
    "                       kept (a torn last line is dropped) and only the rest are computed.\n"
    "                       Each kept row must be exactly as this program writes it.\n"
    "  --picture FILE.png   also draw the mean load as a map over cull (rows) and mutation\n"
    "                       (columns), one map per crossover, with a legend.\n"
    "  --part K/N           only the K-th of N equal shares of the cells, in a table of its own\n"
    "                       (for a job array); --merge joins the N tables into the whole one.\n"
    "  --progress-every S   where stderr is not a terminal, a progress line every S seconds,\n"
    "                       1 to 86400 (default 60); on a terminal the bar is drawn instead.\n"
    "  --status FILE.csv    how far the table is (rows, a torn line, a job writing it), read\n"
    "                       from the file alone.\n"
    "  --merge              join the parts PART.csv ... of one --part job into --out: every part\n"
    "                       once, each whole and of the same arguments, or nothing is written.\n"
    "  --help               this text.\n"
    "\n"
    "The statistics are balance's: the mean and the population standard deviation in double\n"
    "precision, percentiles interpolated at (n - 1) x q, each printed with 9 significant digits;\n"
    "the row of cull 20 and crossover 100 is balance's table. The file is the same to the byte for\n"
    "any thread count and any number of MPI ranks (mpirun -n R, or srun): rank 0 deals the cells\n"
    "and writes. At the end, the speed and what the whole atlas would cost go to stdout. A bad\n"
    "argument, a file that cannot be written, one that another job is writing (it is locked for\n"
    "the whole run), a picture that is the table's own file, or a file --resume cannot continue\n"
    "prints a message on stderr and exits with status 2 before any run; a table removed, replaced\n"
    "or changed by another writer while the job runs ends it with status 1.\n";

namespace {

constexpr std::string_view kCommand = "atlas";
// The default grid: every cull, crossover and mutation percentage.
const double kWholeAtlasRuns = static_cast<double>(AtlasGrid{}.Cells()) * kSeedCount;

// The bool says whether a value follows the flag. --merge is not listed because RunAtlasCommand
// hands it over before these flags are parsed.
const std::vector<KnownFlag> kAtlasFlags{{"--cull", true},  {"--crossover", true},       {"--mutation", true},
                                         {"--seeds", true}, {"--from-generation", true}, {"--threads", true},
                                         {"--out", true},   {"--resume", false},         {"--picture", true},
                                         {"--part", true},  {"--progress-every", true},  {"--status", true},
                                         {"--help", false}};
constexpr std::int32_t kProgressEveryDefault = 60;
constexpr std::int32_t kProgressEveryMost = 86400;

// The mean as the file holds it, so that the picture of a resumed file is the picture of its text.
float PrintedMean(double mean) { return std::strtof(FormatStatistic(mean).c_str(), nullptr); }

std::string Figure(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// The cost per core counts the cores the threads could keep busy: threads beyond a rank's cores
// only share them.
std::string Summary(std::int64_t cells, std::int64_t runs, double seconds, std::int64_t threads,
                    std::int64_t cores, int ranks) {
  const double runsPerSecond = static_cast<double>(runs) / seconds;
  // Whole-atlas runs over the runs per second of one core, turned from seconds into hours. At
  // 1,000,000 runs/s on 10 cores, a core does 100,000 runs/s, so 6.69e10 runs take about 669,000
  // core-seconds, or 186 core-hours.
  const double coreHours = kWholeAtlasRuns / (runsPerSecond / static_cast<double>(cores)) / 3600.0;
  // The 6.69e10 in the text is a literal and does not follow kWholeAtlasRuns if the default grid
  // or the seed count changes.
  return "atlas: " + std::to_string(cells) + " cells (" + std::to_string(runs) + " runs) in " +
         Figure("%.2f", seconds) + " s on " + std::to_string(threads) + " threads over " +
         std::to_string(ranks) + (ranks == 1 ? " rank" : " ranks") + " (" + std::to_string(cores) +
         (cores == 1 ? " core): " : " cores): ") + Figure("%.1f", static_cast<double>(cells) / seconds) +
         " cells/s, " + Figure("%.0f", runsPerSecond) + " runs/s\n" +
         "the whole atlas (6.69e10 runs) at this speed: " + Figure("%.0f", coreHours) + " core-hours, " +
         Figure("%.1f", coreHours / 1000.0) + " hours on 1000 cores\n";
}

}  // namespace

// Returns 0 when done, 2 for a refusal before any run and 1 for a failure once the work has begun.
// Share and Sum below are collective, so every rank has to reach them in the same order; an early
// return ahead of them must be one that all ranks take alike.
int RunAtlasCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err,
                    bool progress) {
  // Merging reads finished tables: one process, no ranks.
  for (const std::string_view arg : args) {
    // Matched at any position and before the cluster object exists, so a merge never joins an MPI
    // job.
    if (arg == "--merge") return RunAtlasMerge(args, out, err);
  }
  // Declared ahead of the file and the picture, so it is destroyed after them on every return.
  AtlasCluster cluster;
  // Every rank reads the same arguments and so refuses the same ones; rank 0 alone says why.
  std::ostringstream quiet;
  std::ostream& messages = cluster.Speaks() ? err : quiet;
  if (!cluster.Trouble().empty()) return RefuseArgument(messages, kCommand, cluster.Trouble());

  FlagValues values;
  AtlasArguments arguments{};
  std::string error;
  if (!ParseFlags(args, kAtlasFlags, values, error)) return RefuseArgument(messages, kCommand, error);
  // The other ranks return 0 in silence, so the text is printed once however many ranks were
  // started.
  if (values.contains("--help")) return cluster.Rank() == 0 ? PrintResult(out, err, kCommand, kAtlasHelp) : 0;
  if (const auto status = values.find("--status"); status != values.end()) {
    // The map counts --status itself, so a size above 1 means that something else was given too.
    if (values.size() > 1) return RefuseArgument(messages, kCommand, "--status takes no other argument");
    return cluster.Rank() == 0 ? ReportAtlasStatus(status->second, out, err) : 0;
  }
  if (!TakeAtlasArguments(values, arguments, error)) return RefuseArgument(messages, kCommand, error);
  std::int32_t every = 0;
  if (!TakeWholeNumber(values, "--progress-every", 1, kProgressEveryMost, kProgressEveryDefault, every,
                       error))
    return RefuseArgument(messages, kCommand, error);
  // The picture is drawn from the means of this job's own table, and a part holds only its share
  // of the cells.
  if (arguments.picture && arguments.part.count > 1) {
    return RefuseArgument(messages, kCommand,
                          "--picture draws the whole table, not a --part of it: merge the parts (--merge), "
                          "then draw the merged table with --resume --picture");
  }
  // Cell numbers from begin up to but not including end.
  const CellSpan span = PartCells(arguments.grid, arguments.part);

  AtlasFile file;
  // The picture goes through the writer that every picture uses: whole or not at all.
  PngOutput picture;
  // The number of rows already in the table, which stays 0 on the other ranks; they learn it
  // through Share.
  std::int64_t kept = 0;
  // One mean per row in table order: Open is handed the vector for the kept rows, and the callback
  // given to LeadAtlas adds the new ones behind them.
  std::vector<float> means;
  bool ready = true;
  if (cluster.Rank() == 0) {
    // The picture first: its temporary file goes away again if the table's file is refused.
    ready =
        (!arguments.picture || picture.Open(*arguments.picture, error, "--picture") == OutputError::None) &&
        file.Open(arguments.out, AtlasHeader(arguments), arguments.resume, arguments.grid, span,
                  arguments.picture, kept, means, error);
    // No return yet: the other ranks are waiting in Share, and have to hear of the refusal first.
    if (!ready) RefuseArgument(err, kCommand, error);
    if (ready && !file.Unlocked().empty())
      err << "tarnwick-sim atlas: " << ShownText(file.Unlocked()) << "\n";
  }
  // One broadcast carries both the verdict and the starting point. A count of rows is never
  // negative, so -1 can stand for a refusal, and every rank then leaves with status 2.
  const std::int64_t rowsKept = cluster.Share(ready ? kept : -1);
  if (rowsKept < 0) return 2;
  // Rows are written in cell order, so the kept ones are the first of the span: with cells 1000 to
  // 2000 and 250 rows kept, work starts at cell 1250.
  const std::int64_t first = span.begin + rowsKept;

  // A 0 tells Place that no --threads was given. Its answer replaces the argument, and the
  // warning, the sum and the run below all use that figure.
  const AtlasCluster::Layout layout = cluster.Place(arguments.threadsGiven ? arguments.threads : 0);
  arguments.threads = layout.threads;
  // Said once by each rank: threads beyond its cores only take turns on them.
  // Each message in one write: the ranks share the launcher's stderr. Only a rank that a launcher
  // bound to part of the machine is told; a process asking for more threads than cores chose so.
  const long online = sysconf(_SC_NPROCESSORS_ONLN);
  // With 16 processors online, a launched rank bound to 4 and running 8 threads is told; one bound
  // to all 16 is not, whatever its thread count.
  if (LauncherTasks().count > 0 && layout.bound < arguments.threads && layout.bound < online) {
    const std::string threadCount = std::to_string(arguments.threads);
    err << "tarnwick-sim atlas: " +
               (cluster.Size() > 1 ? "rank " + std::to_string(cluster.Rank()) + " runs "
                                   : std::string("runs ")) +
               threadCount + " threads on " + std::to_string(layout.bound) +
               (layout.bound == 1 ? " core" : " cores") +
               ", all it may run on; give it as many cores as threads (mpirun --map-by slot:PE=" +
               threadCount + ", srun -c " + threadCount + ") or fewer --threads\n"
        << std::flush;
  }
  std::string lines;
  for (const std::string& line : layout.lines) lines += "tarnwick-sim atlas: " + line + "\n";
  err << lines << std::flush;
  // Has to stay above the split between rank 0 and the rest, because the sum needs a call from
  // every rank.
  const std::int64_t threads = cluster.Sum(arguments.threads);
  if (cluster.Rank() != 0) {
    std::string why;
    // A follower opens no table and prints no summary; it works until FollowAtlas returns, and a
    // false return leaves the reason in why.
    const bool followed = FollowAtlas(arguments, cluster, why);
    ReportThreadShortfall(err, kCommand);
    if (!followed) {
      err << "tarnwick-sim atlas: " + why + "; taken for gone, the job ends\n" << std::flush;
      // Abort does not return, so the 0 below is reached only by a rank that followed to the end.
      cluster.Abort(1);
    }
    return 0;
  }

  // This is 0 when a resumed table is already complete. LeadAtlas is called even then, since the
  // other ranks have gone into FollowAtlas by now.
  const std::int64_t cells = span.end - first;
  // The total is in runs, not cells: 10 cells over 65536 seeds make 655360. Either the bar or the
  // log gets the stream and the other gets null, so only one of them reports.
  ProgressBar bar(progress ? &err : nullptr, cells * arguments.seeds.count);
  ProgressLog log(progress ? nullptr : &err, std::chrono::seconds(every), "tarnwick-sim atlas: ");
  std::string why;
  const AtlasLead lead = LeadAtlas(
      arguments, first, span.end, cluster, &bar, &log,
      [&](std::span<const FinishedCell> finished) {
        // All rows of a batch go to the file in one Append, in the order given, and means grows in
        // that same order. When Append fails, its false goes back to LeadAtlas and the reason
        // stays in error for the report below.
        std::string rows;
        for (const FinishedCell& cell : finished) {
          rows += AtlasRow(arguments.grid.At(cell.id), cell.statistics);
          means.push_back(PrintedMean(cell.statistics.mean));
        }
        return file.Append(rows, error);
      },
      why);
  // The bar's clock: time spent stopped does not count against the speed.
  const double seconds = bar.Seconds();
  ReportThreadShortfall(err, kCommand);
  if (lead == AtlasLead::RankLost) {
    // The rows written stay for --resume; the ranks still running are ended with the job.
    std::string closing;
    // Closed by hand because Abort ends the process without running the destructors of local
    // objects. The string closing keeps a failure here apart from the lost rank, which is what
    // gets reported.
    file.Close(closing);
    err << "tarnwick-sim atlas: " + why + ": taken for dead, the job ends; --resume continues the table\n"
        << std::flush;
    cluster.Abort(1);
  }
  // The order matters: the table is closed only after a complete run, and the picture is committed
  // only once the table has closed without error. The first step to fail skips the rest.
  if (lead != AtlasLead::Done || !file.Close(error) ||
      (arguments.picture && !picture.Commit(AtlasPicture(arguments, means), error))) {
    ReportFailure(err, kCommand, error);
    // Other ranks may still be running, so the whole job is ended. A single process returns
    // normally instead, and its destructors run.
    if (cluster.Size() > 1) cluster.Abort(1);
    return 1;
  }
  // With no cells computed there is no speed to tell: zero runs per second would become a divisor
  // in Summary.
  const std::string summary =
      cells == 0
          ? "atlas: every row is already in \"" + ShownText(arguments.out) + "\"\n"
          : Summary(cells, cells * arguments.seeds.count, seconds, threads, layout.cores, cluster.Size());
  return PrintResult(out, err, kCommand, summary);
}
