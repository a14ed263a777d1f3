// Reading the atlas's ranges and writing its rows; the balance columns come first, in balance's
// own order, so that the slice cull 20, crossover 100 reads as the balance table.
#include "tools/batch/atlas/atlas_grid.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "tools/batch/cli/batch_output.h"
#include "tools/batch/engine/parallel_for.h"

// Turns flag text into a checked grid, and grid cells into rows and back. The flags pass through
// TakeRange and TakePart; PartCells then cuts the grid into shares, and At gives the settings for
// one place in it. AtlasHeader and AtlasRow write the text of the table. ReadAtlasRow goes the
// other way and proves its reading by calling AtlasRow again, so a change to the row format
// changes at once what can be read back.
const char kAtlasColumns[] = "cull,crossover,mutation_percent,mean,p5,p95,median,sd";

namespace {

// Digits only, so a sign, a space or an empty text is refused. Five digits reach 99999 at most,
// which fits 32 bits, so the result of from_chars needs no check. Leading zeros pass: "007" is 7.
std::optional<std::int32_t> Number(std::string_view text) {
  if (text.empty() || text.size() > 5 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  std::int32_t number = 0;
  std::from_chars(text.data(), text.data() + text.size(), number);
  return number;
}

// "A-B" with low <= A <= B <= high, or one number; all of `whole` when the flag is absent.
bool TakeRange(const FlagValues& values, std::string_view flag, WholeRange whole, WholeRange& out,
               std::string& error) {
  const auto it = values.find(flag);
  if (it == values.end()) {
    out = whole;
    return true;
  }
  const std::string_view text = it->second;
  // Only the first dash splits, and Number refuses any dash left over: "-5" has an empty first
  // half, and "3-5-7" leaves "5-7" as the second. Without a dash, substr(0, npos) is the whole
  // text and serves as both ends.
  const std::size_t dash = text.find('-');
  const auto first = Number(text.substr(0, dash));
  const auto last = dash == std::string_view::npos ? first : Number(text.substr(dash + 1));
  // Checks the low end of the first number and the high end of the last; the order check below
  // closes the rest. For 0 to 100, "200-5" passes here and is refused there as out of order.
  if (!first || !last || *first < whole.first || *last > whole.last) {
    error = std::string(flag) + " must be A-B, two whole numbers from " + std::to_string(whole.first) +
            " to " + std::to_string(whole.last) + " (or one), not \"" + it->second + "\"";
    return false;
  }
  if (*first > *last) {
    error = std::string(flag) + " \"" + it->second + "\" is out of order: the first is above the last";
    return false;
  }
  // Both numbers now lie within `whole`, whose ends are 16-bit, so the casts lose nothing.
  out = WholeRange{static_cast<std::int16_t>(*first), static_cast<std::int16_t>(*last)};
  return true;
}

// A single number is written as a pair too, so "--crossover 100" and "--crossover 100-100" give
// the same header.
std::string Range(WholeRange range) { return std::to_string(range.first) + "-" + std::to_string(range.last); }

// One field more than there are commas: an empty line gives one empty field, and a trailing comma
// an empty last one. The views point into `line`, which must outlive them.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (std::size_t start = 0;;) {
    const std::size_t comma = line.find(',', start);
    fields.push_back(line.substr(start, comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return fields;
}

// The whole field as a finite number; nullopt for anything strtod would stop short in.
std::optional<double> Statistic(std::string_view field) {
  // strtod needs a terminating NUL, which a view into a longer line does not have, hence the copy.
  const std::string text(field);
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // An empty text needs its own test, because there `end` equals the end of the text. A number too
  // large for a double comes back infinite and is refused like "inf" and "nan".
  if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

// Splits the index like a number with mixed digits, mutation turning fastest. With cull 15-25,
// crossover 0-100 and mutation 0-5, one cull spans 101 * 6 = 606 rows; index 1000 is cull step 1,
// remainder 394, so crossover step 65 and mutation step 4: the cell 16, 65, 4. The index must be
// from 0 to Cells() - 1; nothing checks it here.
ModelSettings AtlasGrid::At(std::int64_t index) const {
  const std::int64_t perCull = std::int64_t{crossover.Count()} * mutation.Count();
  const auto c = static_cast<std::int32_t>(index / perCull);
  const auto x = static_cast<std::int32_t>(index % perCull / mutation.Count());
  const auto m = static_cast<std::int32_t>(index % mutation.Count());
  // ModelSettings takes mutation first, then cull, then crossover, unlike the columns of a row.
  return ModelSettings{static_cast<std::int16_t>(mutation.first + m),
                       static_cast<std::int16_t>(cull.first + c),
                       static_cast<std::int16_t>(crossover.first + x)};
}

CellSpan PartCells(const AtlasGrid& grid, AtlasPart part) {
  const std::int64_t cells = grid.Cells();
  // Multiplies before dividing, so the remainder is spread over the shares: 10 cells in 3 parts
  // are [0, 3), [3, 6) and [6, 10). The end of one share is the same expression as the beginning
  // of the next, so there is no gap or overlap.
  return CellSpan{cells * (part.index - 1) / part.count, cells * part.index / part.count};
}

namespace {

// "K/N" with 1 <= K <= N <= the grid's cells; the whole grid when the flag is absent.
bool TakePart(const FlagValues& values, const AtlasGrid& grid, AtlasPart& out, std::string& error) {
  out = AtlasPart{};
  const auto it = values.find("--part");
  if (it == values.end()) return true;
  const std::string_view text = it->second;
  const std::size_t slash = text.find('/');
  const auto index = slash == std::string_view::npos ? std::nullopt : Number(text.substr(0, slash));
  const auto count = slash == std::string_view::npos ? std::nullopt : Number(text.substr(slash + 1));
  // 1 <= K <= N also keeps N above zero, which PartCells divides by.
  if (!index || !count || *index < 1 || *index > *count) {
    error = "--part must be K/N, the K-th of N shares with 1 <= K <= N, not \"" + it->second + "\"";
    return false;
  }
  // With no more shares than cells, each share holds at least one cell. The grid must have been
  // read before this.
  if (*count > grid.Cells()) {
    error = "--part \"" + it->second + "\": " + std::to_string(*count) + " shares of " +
            std::to_string(grid.Cells()) + " cells would leave some empty";
    return false;
  }
  out = AtlasPart{*index, *count};
  return true;
}

}  // namespace

bool TakeAtlasRuns(const FlagValues& values, AtlasArguments& out, std::string& error) {
  std::int32_t from = 0;
  // The chain stops at the first bad flag, so this order decides which error is reported; fields
  // read before it are already set in `out`.
  if (!TakeRange(values, "--cull", {0, cullCountMax}, out.grid.cull, error) ||
      !TakeRange(values, "--crossover", {0, hundredPercent}, out.grid.crossover, error) ||
      !TakeRange(values, "--mutation", {0, hundredPercent}, out.grid.mutation, error) ||
      !TakeSeedRange(values, "--seeds", out.seeds, error) ||
      !TakeWholeNumber(values, "--from-generation", 0, generationCount - 1, kDefaultFromGeneration, from,
                       error) ||
      !TakeWholeNumber(values, "--threads", 1, kMaxThreads, DefaultThreadCount(), out.threads, error)) {
    return false;
  }
  out.fromGeneration = static_cast<std::int16_t>(from);
  // Recorded apart from the count, since a count given by hand may equal the default.
  out.threadsGiven = values.contains("--threads");
  return true;
}

// The runs come first because TakePart counts the cells of the grid they fill in. A missing --out
// is therefore reported only when the flags before it are good.
bool TakeAtlasArguments(const FlagValues& values, AtlasArguments& out, std::string& error) {
  if (!TakeAtlasRuns(values, out, error)) return false;
  if (!TakePart(values, out.grid, out.part, error)) return false;
  const auto file = values.find("--out");
  if (file == values.end()) {
    error = "--out is required";
    return false;
  }
  out.out = file->second;
  out.resume = values.contains("--resume");
  const auto picture = values.find("--picture");
  out.picture = picture == values.end() ? std::nullopt : std::optional(picture->second);
  return true;
}

// Threads, file names and --resume are left out because they do not decide the rows. The last seed
// is first + count - 1: 93 seeds from 7 end at 99. A whole grid gets no --part, so a merged table
// opens with the same bytes as a single job's.
std::string AtlasHeader(const AtlasArguments& arguments) {
  const SeedRange& seeds = arguments.seeds;
  return "# tarnwick-sim atlas --cull " + Range(arguments.grid.cull) + " --crossover " +
         Range(arguments.grid.crossover) + " --mutation " + Range(arguments.grid.mutation) + " --seeds " +
         std::to_string(seeds.first) + "-" + std::to_string(seeds.first + seeds.count - 1) +
         " --from-generation " + std::to_string(arguments.fromGeneration) +
         (arguments.part.count > 1
              ? " --part " + std::to_string(arguments.part.index) + "/" + std::to_string(arguments.part.count)
              : "") +
         "\n" + kAtlasColumns + "\n";
}

std::string AtlasRow(const ModelSettings& cell, const CellStatistics& s) {
  return std::to_string(cell.cull) + "," + std::to_string(cell.crossover) + "," +
         std::to_string(cell.mutationPercent) + "," + FormatStatistic(s.mean) + "," + FormatStatistic(s.p5) +
         "," + FormatStatistic(s.p95) + "," + FormatStatistic(s.median) + "," + FormatStatistic(s.sd) + "\n";
}

// Looks at the field count and the first three fields only; the statistics may be any text. The
// line of column names also has eight fields, but "cull" is not a number, so it is not taken for a
// row.
std::optional<ModelSettings> AtlasRowCell(std::string_view line) {
  const std::vector<std::string_view> fields = Fields(line);
  if (fields.size() != 8) return std::nullopt;
  const auto cull = Number(fields[0]);
  const auto crossover = Number(fields[1]);
  const auto mutation = Number(fields[2]);
  if (!cull || !crossover || !mutation) return std::nullopt;
  return ModelSettings{static_cast<std::int16_t>(*mutation), static_cast<std::int16_t>(*cull),
                       static_cast<std::int16_t>(*crossover)};
}

std::optional<AtlasRowValues> ReadAtlasRow(std::string_view line) {
  const auto cell = AtlasRowCell(line);
  if (!cell) return std::nullopt;
  const std::vector<std::string_view> fields = Fields(line);
  std::optional<double> values[5];
  for (std::size_t i = 0; i < 5; ++i) {
    values[i] = Statistic(fields[3 + i]);
    if (!values[i]) return std::nullopt;
  }
  // Filled in the order of the columns: mean, p5, p95, median, sd.
  const CellStatistics statistics{*values[0], *values[1], *values[2], *values[3], *values[4]};
  // Written again and compared, so that only this program's own spelling of each number passes.
  const std::string again = AtlasRow(*cell, statistics);
  // AtlasRow ends its text with a newline that `line` lacks, hence the 1. This refuses what the
  // looser readers above let through, such as a cull of "015", which comes back as "15".
  if (again.size() != line.size() + 1 || again.compare(0, line.size(), line) != 0) return std::nullopt;
  // The mean is read from the text straight to float: going through the double would round twice
  // and could differ in the last bit.
  return AtlasRowValues{*cell, statistics, std::strtof(std::string(fields[3]).c_str(), nullptr)};
}
