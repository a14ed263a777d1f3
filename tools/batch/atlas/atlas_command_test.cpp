// tarnwick-sim atlas in-process: its rows equal the statistics of individual series runs; its
// cull-20/crossover-100 slice is balance's table; the file is the same for any thread count; a
// file cut anywhere resumes to the same bytes without recomputing the rows it kept; a file of
// other arguments is refused; bad arguments are refused before any file is touched; the picture
// colours each cell by its mean.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/batch/atlas/atlas_grid.h"
#include "tools/batch/atlas/atlas_picture.h"
#include "tools/batch/batch_test_support.h"

namespace batch_testing {
namespace {

// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before the caller reads it. Binary mode keeps CRLF line ends and zero bytes exactly as given,
// and an existing file is replaced.
void Write(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// getline drops the newline, so text with and without a final newline gives the same lines; tests
// that care about the last byte compare ReadFileText instead. A carriage return stays at the end
// of its line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// A rate text that the rate rule reads as exactly `percent` percent.
std::string RateFor(int percent) {
  char text[16];
  // The trailing 5 puts the rate half way between two percentages, so binary rounding cannot tip
  // it into the one below: 27 gives "0.275", which reads as 27. The pattern breaks at 100, where
  // it would give "0.1005", hence the separate "1".
  std::snprintf(text, sizeof text, "0.%02d5", percent);
  return percent == 100 ? "1" : text;
}

// One run's loads as `series` prints them, read back from their bit patterns.
std::vector<float> SeriesLoads(int percent, int seed, int cull, int crossover) {
  const Result result = Sim({"series", "--rate", RateFor(percent), "--seed", std::to_string(seed), "--cull",
                             std::to_string(cull), "--crossover", std::to_string(crossover)});
  EXPECT_EQ(result.status, 0) << result.err;
  std::vector<float> loads;
  for (const std::string& line : Lines(result.out)) {
    const std::size_t bits = line.rfind(",0x");
    // The column line and anything else without a bit pattern is skipped. In
    // "0,1.52587891e-05,0x37800000" the last ",0x" is found, and the text three characters on,
    // "37800000", is read as hexadecimal.
    if (bits == std::string::npos) continue;
    const auto pattern = static_cast<std::uint32_t>(std::stoul(line.substr(bits + 3), nullptr, 16));
    float load = 0;
    // Copying the bits gives the exact float, 0x37800000 being 2 to the power -16, with no
    // rounding from the printed decimal. The statistics are compared as text later, so the inputs
    // must be exact.
    std::memcpy(&load, &pattern, sizeof load);
    loads.push_back(load);
  }
  // One load for each generation from 0 to 99, so that an index into the vector is a generation
  // number. ExpectedRow relies on this when it skips the first ones.
  EXPECT_EQ(loads.size(), 100U);
  return loads;
}

// The row of one cell made the plain way: series runs pooled in seed order, sorted for the
// quantiles, the spread taken about the mean in a second pass.
std::string ExpectedRow(int cull, int crossover, int percent, int firstSeed, int lastSeed, int from) {
  std::vector<float> pool;
  // Both seeds are included: 0 to 199 is 200 runs.
  for (int seed = firstSeed; seed <= lastSeed; ++seed) {
    const std::vector<float> loads = SeriesLoads(percent, seed, cull, crossover);
    // Generations before `from` are left out of the pool. With 200 seeds and `from` at 50 it holds
    // 200 x 50 = 10000 loads.
    pool.insert(pool.end(), loads.begin() + from, loads.end());
  }
  const double mean = Mean(pool);
  const double sd = PopulationSd(pool, mean);
  // The sort comes after the mean and the spread because a floating-point sum depends on the order
  // of its terms, and before the quantiles, which are read from sorted values.
  std::sort(pool.begin(), pool.end());
  // The order is that of the table's columns: the median follows the two outer quantiles instead
  // of standing between them, and the spread is last.
  return std::to_string(cull) + "," + std::to_string(crossover) + "," + std::to_string(percent) + "," +
         Printed(mean) + "," + Printed(Quantile(pool, 0.05)) + "," + Printed(Quantile(pool, 0.95)) + "," +
         Printed(Quantile(pool, 0.5)) + "," + Printed(sd);
}

TEST(AtlasCommand, RowsAreTheStatisticsOfIndividualSeriesRuns) {
  // The rate texts really give the percentages they stand for.
  for (int percent : {0, 27, 29, 100}) {
    // ExpectedRow is only as good as its rate texts, so the percentage that the program took is
    // read back from its JSON. The closing comma in the pattern keeps a longer number from
    // matching.
    const Result json = Sim({"series", "--rate", RateFor(percent), "--seed", "1", "--format", "json"});
    EXPECT_NE(json.out.find("\"mutation_percent\": " + std::to_string(percent) + ","), std::string::npos);
  }
  struct Case {
    std::vector<std::string> ranges;
    // The same bounds as in `ranges`, as numbers for the loops that build the expected rows; the
    // two must be changed together. `from` is 50 where the arguments leave --from-generation out,
    // that being its default.
    int cull[2], crossover[2], mutation[2], seeds[2], from;
  };
  // The first case has 2 x 2 x 3 = 12 cells of 200 seeds, the second 2 cells of 100 seeds. Each
  // cell pools 10000 loads: 200 x 50 in the first, 100 x 100 in the second.
  const Case cases[] = {
      {{"--cull", "19-20", "--crossover", "99-100", "--mutation", "27-29", "--seeds", "0-199"},
       {19, 20},
       {99, 100},
       {27, 29},
       {0, 199},
       50},
      // Uncrossed children, no culling, every generation, the top of the seed range.
      {{"--cull", "0", "--crossover", "0-1", "--mutation", "100", "--seeds", "65436-65535",
        "--from-generation", "0"},
       {0, 0},
       {0, 1},
       {100, 100},
       {65436, 65535},
       0},
  };
  const ScratchFolder scratch;
  const std::string& folder = scratch.Path();
  for (const Case& c : cases) {
    // Both cases write a.csv; without --resume the second run replaces the table of the first.
    std::vector<std::string> args{"atlas", "--out", folder + "a.csv", "--threads", "3"};
    args.insert(args.end(), c.ranges.begin(), c.ranges.end());
    const Result result = Sim(args);
    ASSERT_EQ(result.status, 0) << result.err;
    // The arguments line is taken from the file itself, since this test is about the rows; the
    // column line is checked against the constant.
    std::vector<std::string> expected{Lines(ReadFileText(folder + "a.csv"))[0], kAtlasColumns};
    // Rows are ordered with cull outermost and mutation changing fastest, and the loops must nest
    // the same way. Comparing whole vectors also catches a missing, extra or misplaced row.
    for (int cull = c.cull[0]; cull <= c.cull[1]; ++cull) {
      for (int crossover = c.crossover[0]; crossover <= c.crossover[1]; ++crossover) {
        for (int percent = c.mutation[0]; percent <= c.mutation[1]; ++percent) {
          expected.push_back(ExpectedRow(cull, crossover, percent, c.seeds[0], c.seeds[1], c.from));
        }
      }
    }
    EXPECT_EQ(Lines(ReadFileText(folder + "a.csv")), expected);
  }
}

TEST(AtlasCommand, TheSliceOfOneCullAndCrossoverIsTheBalanceTable) {
  const ScratchFolder scratch;
  const std::string& folder = scratch.Path();
  for (const auto& [cull, crossover] : {std::pair{"20", "100"}, std::pair{"35", "60"}}) {
    const Result balance = Sim(
        {"balance", "--seeds", "10-49", "--from-generation", "70", "--cull", cull, "--crossover", crossover});
    ASSERT_EQ(balance.status, 0) << balance.err;
    // --mutation is left out, so the atlas runs over its default range, which has to match
    // balance's rows one for one.
    const Result atlas = Sim({"atlas", "--cull", cull, "--crossover", crossover, "--seeds", "10-49",
                              "--from-generation", "70", "--out", folder + "slice.csv"});
    ASSERT_EQ(atlas.status, 0) << atlas.err;
    // Each atlas row is cull,crossover, then balance's row, then the median and the spread.
    std::vector<std::string> slice{"mutation_percent,mean,p5,p95"};
    const std::vector<std::string> rows = Lines(ReadFileText(folder + "slice.csv"));
    // The first two lines are the arguments and the columns; data starts at index 2.
    for (std::size_t i = 2; i < rows.size(); ++i) {
      const std::string prefix = std::string(cull) + "," + crossover + ",";
      // rfind with position 0 can match only at the start, so this is a prefix test. It has to be
      // fatal, because the next step cuts off that many characters whatever they are.
      ASSERT_EQ(rows[i].rfind(prefix, 0), 0U) << rows[i];
      std::string row = rows[i].substr(prefix.size());
      // Each pass drops the last field: "8,mean,p5,p95,median,sd" loses the spread, then the
      // median, and leaves balance's four columns.
      for (int field = 0; field < 2; ++field) row.erase(row.rfind(','));
      slice.push_back(row);
    }
    EXPECT_EQ(slice, Lines(balance.out)) << cull << " " << crossover;
  }
}

// The small atlas that the file tests cut and resume.
std::vector<std::string> SmallAtlas(const std::string& path) {
  // Two culls, one crossover and six mutation percentages make 12 rows, 30,100,8 to 30,100,13 and
  // then 31,100,8 to 31,100,13. Expected line numbers and altered rows in the tests below depend
  // on this order. Callers append further options.
  return {"atlas", "--cull",  "30-31", "--crossover", "100", "--mutation",
          "8-13",  "--seeds", "0-29",  "--out",       path};
}

TEST(AtlasCommand, TheSameBytesForEveryThreadCount) {
  const ScratchFolder scratch;
  const std::string& folder = scratch.Path();
  std::vector<std::string> files;
  // Seven threads do not divide the 12 cells evenly, so work finishes in uneven shares and the
  // rows must still come out in order.
  for (const char* threads : {"1", "2", "7"}) {
    std::vector<std::string> args = SmallAtlas(folder + threads + ".csv");
    args.insert(args.end(), {"--threads", threads});
    ASSERT_EQ(Sim(args).status, 0);
    files.push_back(ReadFileText(folder + threads + ".csv"));
  }
  // Two opening lines and 12 rows. Without this check, three equally empty or short files would
  // pass the comparisons below.
  EXPECT_EQ(Lines(files[0]).size(), 2U + 12U);
  EXPECT_EQ(files[1], files[0]);
  EXPECT_EQ(files[2], files[0]);
}

TEST(AtlasCommand, AFileCutAnywhereResumesToTheSameBytes) {
  const ScratchFolder scratch;
  const std::string& folder = scratch.Path();
  ASSERT_EQ(Sim(SmallAtlas(folder + "whole.csv")).status, 0);
  const std::string whole = ReadFileText(folder + "whole.csv");
  // The offset just past the second newline, which is where the first row begins.
  const std::size_t header = whole.find('\n', whole.find('\n') + 1) + 1;
  // The offset just past the fifth row, so that a cut here leaves five complete rows and nothing
  // torn.
  const std::size_t row5 = [&] {
    std::size_t at = header;
    for (int i = 0; i < 5; ++i) at = whole.find('\n', at) + 1;
    return at;
  }();
  // The cuts cover an empty file, a torn opening line, a column line lacking only its newline, no
  // rows at all, a first row torn after "30,100,", a clean row boundary, a torn sixth row, a last
  // row lacking only its newline, and a finished table with nothing left to compute.
  const std::size_t cuts[] = {0,    10,       header - 1, header,           header + 7,
                              row5, row5 + 1, row5 + 20,  whole.size() - 1, whole.size()};
  for (std::size_t cut : cuts) {
    const std::string path = folder + "cut.csv";
    Write(path, whole.substr(0, cut));
    std::vector<std::string> args = SmallAtlas(path);
    args.push_back("--resume");
    const Result result = Sim(args);
    ASSERT_EQ(result.status, 0) << result.err;
    // Bytes are compared rather than lines, since a lost final newline would not show in Lines.
    EXPECT_EQ(ReadFileText(path), whole) << "cut at " << cut;
  }
  // A missing file is started afresh.
  std::vector<std::string> args = SmallAtlas(folder + "new.csv");
  args.push_back("--resume");
  ASSERT_EQ(Sim(args).status, 0);
  EXPECT_EQ(ReadFileText(folder + "new.csv"), whole);
}

TEST(AtlasCommand, ResumeKeepsTheRowsItFindsAndComputesOnlyTheRest) {
  const ScratchFolder scratch;
  const std::string& folder = scratch.Path();
  ASSERT_EQ(Sim(SmallAtlas(folder + "whole.csv")).status, 0);
  std::vector<std::string> lines = Lines(ReadFileText(folder + "whole.csv"));
  // A kept row altered in its statistics (still a row of its cell) stays as it is.
  const std::string altered = "30,100,9,0.5,0.5,0.5,0.5,0";
  std::string text = lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\n" + altered + "\n";
  Write(folder + "part.csv", text);
  std::vector<std::string> args = SmallAtlas(folder + "part.csv");
  args.push_back("--resume");
  ASSERT_EQ(Sim(args).status, 0);
  // Ten rows are computed afresh and must equal the whole table's, while the altered one must
  // survive. Had the kept rows been recomputed, the real statistics would stand here.
  lines[3] = altered;
  EXPECT_EQ(Lines(ReadFileText(folder + "part.csv")), lines);
}

TEST(AtlasCommand, ResumeRefusesAFileOfOtherArgumentsAndLeavesItAlone) {
  const ScratchFolder scratch;
  const std::string& folder = scratch.Path();
  ASSERT_EQ(Sim(SmallAtlas(folder + "whole.csv")).status, 0);
  const std::string whole = ReadFileText(folder + "whole.csv");
  // Both opening lines with their newlines, so rows can be appended directly.
  const std::string header = whole.substr(0, whole.find('\n', whole.find('\n') + 1) + 1);
  struct Refused {
    std::vector<std::string> change;  // to the small atlas's arguments
    std::string text;                 // in the file
    std::string message;
  };
  // Starts with the quote that closes the path, because the check below puts the path and the
  // message together.
  const std::string other = "\" holds other arguments (\"";
  const Refused rows[] = {
      {{"--seeds", "0-28"}, whole, other + header.substr(0, header.find('\n')) + "\")"},
      {{"--from-generation", "49"}, whole, other},
      {{"--mutation", "8-12"}, whole, other},
      {{}, "generation,load,bits\n0,1.52587891e-05,0x37800000\n", other + "generation,load,bits\")"},
      // The right header over rows of other cells, or with a damaged row before the last line.
      {{}, header + "30,100,9,1,1,1,1,0\n", "\": line 3 is not the next row of these arguments"},
      {{}, header + "30,100,8,1,1,1,1\n30,100,9,1,1,1,1,0\n", "\": line 3 is not the next row"},
      {{}, whole + "31,100,14,1,1,1,1,0\n", "\": line 15 is not the next row"},
      // What differs is named: the arguments, the line ends, the column line.
      {{"--seeds", "0-28", "--from-generation", "49"},
       whole,
       other + header.substr(0, header.find('\n')) +
           "\"): --seeds 0-29 (this command: 0-28), --from-generation 50 (this command: 49); resume it"},
      {{},
       header.substr(0, header.find('\n')) + "\r\n" + kAtlasColumns + "\r\n",
       "\": line 1 has CRLF line ends (\"\\r\\n\"), which this program never writes"},
      {{},
       header.substr(0, header.find('\n')) + "\ncull,crossover,mutation,mean,p5,p95,median,sd\n",
       "\": line 2 is \"cull,crossover,mutation,mean,p5,p95,median,sd\", not the column line \"" +
           std::string(kAtlasColumns) + "\""},
  };
  for (const Refused& row : rows) {
    const std::string path = folder + "other.csv";
    Write(path, row.text);
    std::vector<std::string> args = SmallAtlas(path);
    args.push_back("--resume");
    // `change` holds option and value in turn. An option that the small atlas already has gets its
    // value replaced; one that it lacks, such as --from-generation, is appended.
    for (std::size_t i = 0; i < row.change.size(); i += 2) {
      const auto flag = std::find(args.begin(), args.end(), row.change[i]);
      if (flag == args.end()) {
        args.insert(args.end(), {row.change[i], row.change[i + 1]});
      } else {
        *(flag + 1) = row.change[i + 1];
      }
    }
    const Result result = Sim(args);
    EXPECT_EQ(result.status, 2) << row.message;
    EXPECT_NE(result.err.find("tarnwick-sim atlas: --out \"" + path + row.message), std::string::npos)
        << result.err;
    EXPECT_EQ(result.out, "");
    // A refused file must keep every byte, since it may be the table of another run.
    EXPECT_EQ(ReadFileText(path), row.text);
  }
}

TEST(AtlasCommand, ResumeKeepsOnlyRowsAsThisProgramWritesThem) {
  const ScratchFolder scratch;
  const std::string& folder = scratch.Path();
  ASSERT_EQ(Sim(SmallAtlas(folder + "whole.csv")).status, 0);
  const std::string whole = ReadFileText(folder + "whole.csv");
  const std::vector<std::string> lines = Lines(whole);
  const std::string header = lines[0] + "\n" + lines[1] + "\n";
  const std::string row3 = lines[2] + "\n";  // cull 30, crossover 100, mutation 8
  const std::string row4 = lines[3] + "\n";
  // Built by count, because a string made from a literal of zero bytes would end at the first one.
  const std::string zeros(4, '\0');
  const std::string notRow = "is not a row as this program writes it (\"";
  struct Case {
    const char* what;
    std::string rows;     // after the two opening lines
    int line;             // the line refused; 0 when the file resumes to the whole table
    std::string message;  // after "line N "
  };
  // A line that ends in a newline was finished and must be exactly what the program would print,
  // so "0.50" is refused though it equals 0.5. A last line without a newline is taken as torn and
  // made again, unless it is too long to be the start of a row.
  const Case cases[] = {
      {"letters for numbers", "30,100,8,abc,def,ghi,jkl,mno\n", 3,
       "is not a row as this program writes it (\"30,100,8,abc,def,ghi,jkl,mno\"); the file cannot be "
       "resumed"},
      {"zero bytes in a number", "30,100,8," + zeros + ",0.5,0.5,0.5,0\n", 3, notRow + "30,100,8,\\x00\\x00"},
      {"a line of zero bytes", row3 + std::string(40, '\0') + "\n", 4,
       "is not the next row of these arguments"},
      {"beyond a double", "30,100,8,1e999999,0.5,0.5,0.5,0\n", 3, notRow},
      {"not a number", "30,100,8,nan,0.5,0.5,0.5,0\n", 3, notRow},
      {"infinities as printf spells them", "30,100,8,0.5,inf,-inf,0.5,0\n", 3, notRow},
      {"leading zeros in the cell", "030,100,08,0.5,0.5,0.5,0.5,0\n", 3, notRow},
      {"another spelling of a number", "30,100,8,0.50,0.5,0.5,0.5,0\n", 3, notRow},
      {"a sign", "30,100,8,+0.5,0.5,0.5,0.5,0\n", 3, notRow},
      {"an exponent where printf has none", "30,100,8,5e-1,0.5,0.5,0.5,0\n", 3, notRow},
      {"a space", "30,100,8, 0.5,0.5,0.5,0.5,0\n", 3, notRow},
      {"ten significant digits", "30,100,8,0.1234567891,0.5,0.5,0.5,0\n", 3, notRow},
      {"a CRLF line end", lines[2] + "\r\n", 3, "has CRLF line ends"},
      {"a bad row after good ones", row3 + row4 + "30,100,10,0.5,0.5,0.5,0.5,0\r\n", 5, "has CRLF line ends"},
      {"a line too long to be a row", row3 + std::string(5000, '0') + "\n", 4,
       "is longer than any line of an atlas table"},
      {"a torn last line too long to be a row", row3 + std::string(1 << 20, '0'), 4,
       "is longer than any line"},
      // A torn last line, whatever a job that died mid-write left there, is made again.
      {"a torn row", row3 + "30,100,9,0.1", 0, ""},
      {"a torn line of zero bytes", row3 + std::string(300, '\0'), 0, ""},
      {"a torn line of letters", row3 + row4 + "abc", 0, ""},
  };
  for (const Case& c : cases) {
    const std::string path = folder + "resumed.csv";
    // Each case starts from a fresh file with valid opening lines, so a refusal can come only from
    // the rows.
    Write(path, header + c.rows);
    std::vector<std::string> args = SmallAtlas(path);
    args.push_back("--resume");
    const Result result = Sim(args);
    if (c.line == 0) {
      EXPECT_EQ(result.status, 0) << c.what << ": " << result.err;
      EXPECT_EQ(ReadFileText(path), whole) << c.what;
      continue;
    }
    EXPECT_EQ(result.status, 2) << c.what;
    const std::string start =
        "tarnwick-sim atlas: --out \"" + path + "\": line " + std::to_string(c.line) + " ";
    // The message is matched from the very start of the error text, which also fixes the number of
    // the refused line.
    EXPECT_EQ(result.err.rfind(start + c.message, 0), 0U) << c.what << ": " << result.err;
    EXPECT_EQ(ReadFileText(path), header + c.rows) << c.what;
  }
}

TEST(AtlasCommand, TwoOutputsThatAreOneFileAreRefusedBeforeAnyRun) {
  const ScratchFolder scratch;
  const std::string& folder = scratch.Path();
  const std::string table = folder + "t.csv";
  ASSERT_EQ(Sim(SmallAtlas(table)).status, 0);
  const std::string whole = ReadFileText(table);
  // The target of a relative link is resolved from the link's own folder, so this points at the
  // table beside it.
  std::filesystem::create_symlink("t.csv", folder + "link.png");
  // A hard link has no target to follow: the two names resolve to different paths, and only the
  // identity of the file shows that they are one.
  std::filesystem::create_hard_link(table, folder + "hard.png");
  // This link dangles, since new.csv does not exist yet. Opening it for writing would create
  // new.csv, so the clash can be seen only once the table is there.
  std::filesystem::create_symlink("new.csv", folder + "ahead.png");
  struct Case {
    std::string out;
    std::string picture;
    bool resume;
  };
  const Case cases[] = {
      {table, table, false},
      {table, folder + "./t.csv", true},
      {table, folder + "link.png", false},
      {table, folder + "hard.png", true},
      // A table not there yet: made, found to be the picture's too, and removed again.
      {folder + "new.csv", folder + "new.csv", false},
      {folder + "new.csv", folder + "ahead.png", false},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = SmallAtlas(c.out);
    args.insert(args.end(), {"--picture", c.picture});
    if (c.resume) args.push_back("--resume");
    const Result result = Sim(args);
    EXPECT_EQ(result.status, 2) << c.picture;
    EXPECT_EQ(result.err.rfind("tarnwick-sim atlas: --picture \"" + c.picture +
                                   "\" is the same file as --out \"" + c.out + "\"",
                               0),
              0U)
        << result.err;
    EXPECT_EQ(result.out, "");
    // Cases without --resume would normally replace the table, so unchanged bytes show that the
    // clash is found before the old contents are dropped.
    EXPECT_EQ(ReadFileText(table), whole) << c.picture;
    // new.csv must be absent: the table created for the check is removed again, while the links
    // and the older table stay.
    EXPECT_EQ(scratch.Names(), (std::vector<std::string>{"ahead.png", "hard.png", "link.png", "t.csv"}));
  }
}

TEST(AtlasCommand, BadArgumentsAreRefusedBeforeAnyFileIsTouched) {
  const ScratchFolder scratch;
  const std::string& folder = scratch.Path();
  // --resume is not given with this file as output, so any run that got as far as opening it for a
  // new table would wipe this text.
  Write(folder + "kept.csv", "not touched\n");
  const std::string kept = folder + "kept.csv";
  // The cull range stops at 99 while crossover and mutation reach 100. --resume takes no value, so
  // the word after it is a stray argument. The last row has a good --out and a bad --picture, and
  // the table must still be left alone.
  const std::vector<std::pair<std::vector<std::string>, std::string>> rows = {
      {{"--cull", "100"}, "--cull must be A-B, two whole numbers from 0 to 99 (or one), not \"100\""},
      {{"--cull", "5-3"}, "--cull \"5-3\" is out of order: the first is above the last"},
      {{"--crossover", "0-101"},
       "--crossover must be A-B, two whole numbers from 0 to 100 (or one), not \"0-101\""},
      {{"--mutation", "-4"}, "--mutation must be A-B, two whole numbers from 0 to 100 (or one), not \"-4\""},
      {{"--mutation", "1-2-3"}, "--mutation must be A-B"},
      {{"--seeds", "9-8"}, "--seeds \"9-8\" is out of order"},
      {{"--from-generation", "100"}, "--from-generation must be a whole number from 0 to 99, not \"100\""},
      {{"--threads", "0"}, "--threads must be a whole number from 1 to 1024, not \"0\""},
      {{"--format", "json"}, "unknown option \"--format\""},
      {{"--resume", "yes"}, "unexpected argument \"yes\""},
      {{"--picture", folder + "missing/a.png"},
       "--picture \"" + folder + "missing/a.png\": cannot write there"},
  };
  for (const auto& [extra, message] : rows) {
    std::vector<std::string> args{"atlas", "--out", kept};
    args.insert(args.end(), extra.begin(), extra.end());
    const Result result = Sim(args);
    EXPECT_EQ(result.status, 2) << message;
    EXPECT_EQ(result.err.rfind("tarnwick-sim atlas: " + message, 0), 0U) << result.err;
    EXPECT_EQ(ReadFileText(kept), "not touched\n");
  }
  // Three ways for a path to fail: its folder does not exist, its parent is a regular file, and it
  // names a folder.
  const std::pair<std::string, std::string> places[] = {
      {folder + "missing/a.csv", "cannot write there (No such file or directory)"},
      {folder + "kept.csv/a.csv", "cannot write there (Not a directory)"},
      {folder, "is not a file name (Is a directory)"},
  };
  for (const auto& [path, message] : places) {
    const Result result = Sim({"atlas", "--out", path, "--seeds", "0-3"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err.rfind("tarnwick-sim atlas: --out \"" + path + "\": " + message, 0), 0U)
        << result.err;
  }
  EXPECT_EQ(Sim({"atlas", "--seeds", "0-3"}).err.rfind("tarnwick-sim atlas: --out is required", 0), 0U);
  // Nothing may be left behind by any refusal, not even an empty table.
  EXPECT_EQ(scratch.Names(), std::vector<std::string>{"kept.csv"});
}

TEST(AtlasCommand, PictureColoursEachCellByItsMean) {
  const ScratchFolder scratch;
  const std::string& folder = scratch.Path();
  const Result result = Sim({"atlas", "--cull", "10-14", "--crossover", "99-100", "--mutation", "0-6",
                             "--seeds", "0-9", "--out", folder + "a.csv", "--picture", folder + "a.png"});
  ASSERT_EQ(result.status, 0) << result.err;
  const platform::Surface picture = ReadPngFile(folder + "a.png");
  ASSERT_GT(picture.width, 0);
  // The grid repeats the ranges of the command above, 5 x 2 x 7 = 70 cells; if they differed, the
  // squares would be looked up in the wrong places.
  AtlasGrid grid;
  grid.cull = {10, 14};
  grid.crossover = {99, 100};
  grid.mutation = {0, 6};
  const std::vector<std::string> rows = Lines(ReadFileText(folder + "a.csv"));
  std::vector<float> means;
  // The column line is put before each row so that ParseCsv sees a complete table; field 3 is the
  // mean. The means stay in file order, so an index here is also the cell index given to
  // AtlasCellSquare.
  for (std::size_t i = 2; i < rows.size(); ++i)
    means.push_back(
        static_cast<float>(ParseCsv(std::string(kAtlasColumns) + "\n" + rows[i] + "\n").rows[0][3]));
  ASSERT_EQ(means.size(), 70U);
  const double top = AtlasScaleTop(means);
  // The top of the scale is the largest mean rounded up to a tenth: 0.43 becomes 4.3, then 5, then
  // 0.5.
  EXPECT_EQ(top, std::ceil(static_cast<double>(*std::max_element(means.begin(), means.end())) * 10) / 10);
  for (std::int64_t i = 0; i < 70; ++i) {
    const AtlasSquare square = AtlasCellSquare(grid, i);
    const std::uint32_t colour = AtlasColour(means[static_cast<std::size_t>(i)], top);
    // Every pixel of the square, and none beside the map's corner.
    for (int dy = 0; dy < square.side; ++dy) {
      for (int dx = 0; dx < square.side; ++dx) {
        ASSERT_EQ(picture.At(square.x + dx, square.y + dy), colour) << "cell " << i;
      }
    }
  }
  // If the scale gave one colour for everything, the pixel checks above would still pass, so its
  // two ends must differ.
  EXPECT_NE(AtlasColour(0, top), AtlasColour(top, top));
  // The pixel just left of the first square is background, which catches squares drawn too wide or
  // shifted.
  EXPECT_EQ(picture.At(AtlasCellSquare(grid, 0).x - 1, AtlasCellSquare(grid, 0).y), kWhite);
  // The legend runs from the colour of no load to the colour of the top of the scale.
  int width = 0;
  // `width` is filled in by the call, so it must not be read before it.
  const AtlasSquare bar = AtlasLegendBar(grid, width);
  EXPECT_EQ(picture.At(bar.x, bar.y + 1), AtlasColour(0, top));
  // The last pixel of the bar is at x + width - 1; one further would be outside it.
  EXPECT_EQ(picture.At(bar.x + width - 1, bar.y + 1), AtlasColour(top, top));
}

}  // namespace
}  // namespace batch_testing
