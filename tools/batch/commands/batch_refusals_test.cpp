// Every way a batch command line can be wrong: the message names the argument, the status is 2
// (1 for a place that cannot be written), stdout stays empty, and no output file (whole or partial) is left
// behind. Also the seed range rule itself, that a good --out leaves exactly its picture, and each command's
// help.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "graph/graph_size.h"
#include "tools/batch/batch_test_support.h"
#include "tools/batch/cli/batch_arguments.h"

namespace batch_testing {
namespace {

// Runs whole command lines in-process through Sim and compares the status, both streams and the
// files left in a scratch folder. The refusals are rows of one table, all put through the same
// loop, so a new case needs only a new row. Further tests cover a picture that replaces an older
// file and the help texts. The last one calls TakeSeedRange directly, since the range it reads is
// not visible in a command's output.
struct Refusal {
  std::vector<std::string> args;  // "@" stands for this test's folder
  std::string message;            // the first line of stderr
  int status = 2;                 // 1: the argument is sound but the place refuses the file
};

TEST(BatchRefusals, EachBadArgumentIsNamedWithItsStatusAndNothingWritten) {
  const ScratchFolder scratch;
  const std::string& folder = scratch.Path();
  // Serves twice: as the one name the folder must still hold after every row, and as a plain file
  // used like a folder in the row that expects "Not a directory".
  std::ofstream(folder + "file.txt") << "x";
  const std::string kRange = "Please enter a value between 0.00 and 1.00";
  // Ends just before the quoted value, so that each row adds the text it passed.
  const std::string kSeeds = "must be A-B, two seeds from 0 to 65535 (or one seed), not ";
  // Rows that name a good --out beside a bad argument show that the refusal leaves no picture
  // behind. Status 1 is given only where the file's folder is missing or is no folder; naming the
  // folder itself as the file counts as a bad argument and keeps the default 2.
  const Refusal rows[] = {
      {{"sweep", "--rate", "1.5", "--out", "@out.png"}, "sweep: --rate \"1.5\": " + kRange},
      {{"sweep", "--rate", "0.1x", "--out", "@out.png"}, "sweep: --rate \"0.1x\": " + kRange},
      // A terminal's escape sequence in an argument is shown, not sent.
      {{"sweep", "--rate", "\x1b[2J\x9b", "--out", "@out.png"}, "sweep: --rate \"\\x1b[2J\\x9b\": " + kRange},
      {{"sweep", "--rate", "0.1", "--colour\r"}, "sweep: unknown option \"--colour\\x0d\""},
      {{"sweep", "--seeds", "0-3", "--out", "@out.png"}, "sweep: --rate is required"},
      {{"sweep", "--rate", "0.1", "--seeds", "10-5", "--out", "@out.png"},
       "sweep: --seeds \"10-5\" is out of order: the first seed is above the last"},
      {{"sweep", "--rate", "0.1", "--seeds", "0-65536"}, "sweep: --seeds " + kSeeds + "\"0-65536\""},
      {{"sweep", "--rate", "0.1", "--seeds", "70000"}, "sweep: --seeds " + kSeeds + "\"70000\""},
      {{"sweep", "--rate", "0.1", "--seeds", "5-"}, "sweep: --seeds " + kSeeds + "\"5-\""},
      {{"sweep", "--rate", "0.1", "--seeds", "-5"}, "sweep: --seeds " + kSeeds + "\"-5\""},
      {{"sweep", "--rate", "0.1", "--seeds", "1-2-3"}, "sweep: --seeds " + kSeeds + "\"1-2-3\""},
      {{"sweep", "--rate", "0.1", "--seeds", "+1-4"}, "sweep: --seeds " + kSeeds + "\"+1-4\""},
      {{"sweep", "--rate", "0.1", "--threads", "0", "--out", "@out.png"},
       "sweep: --threads must be a whole number from 1 to 1024, not \"0\""},
      {{"sweep", "--rate", "0.1", "--threads", "1025"},
       "sweep: --threads must be a whole number from 1 to 1024, not \"1025\""},
      {{"sweep", "--rate", "0.1", "--cull", "100"},
       "sweep: --cull must be a whole number from 0 to 99, not \"100\""},
      {{"sweep", "--rate", "0.1", "--format", "xml"}, "sweep: --format must be csv or json, not \"xml\""},
      {{"sweep", "--rate", "0.1", "--colour", "red"}, "sweep: unknown option \"--colour\""},
      {{"sweep", "--rate", "0.1", "--seed", "4"}, "sweep: unknown option \"--seed\""},
      {{"sweep", "--rate"}, "sweep: --rate needs a value"},
      {{"sweep", "--rate", "0.1", "--seeds", "--threads", "2"}, "sweep: --seeds needs a value"},
      {{"sweep", "--rate", "0.1", "--out"}, "sweep: --out needs a value"},
      {{"sweep", "--rate", "0.1", "--seeds", "0-1", "--out", "@missing/out.png"},
       "sweep: --out \"@missing/out.png\": cannot write there (No such file or directory)",
       1},
      {{"sweep", "--rate", "0.1", "--seeds", "0-1", "--out", "@file.txt/out.png"},
       "sweep: --out \"@file.txt/out.png\": cannot write there (Not a directory)",
       1},
      {{"sweep", "--rate", "0.1", "--seeds", "0-1", "--out", "@"},
       "sweep: --out \"@\": is not a file name (Is a directory)"},
      {{"balance", "--seeds", "9-8", "--out", "@out.png"},
       "balance: --seeds \"9-8\" is out of order: the first seed is above the last"},
      {{"balance", "--from-generation", "100", "--out", "@out.png"},
       "balance: --from-generation must be a whole number from 0 to 99, not \"100\""},
      {{"balance", "--threads", "0"}, "balance: --threads must be a whole number from 1 to 1024, not \"0\""},
      {{"balance", "--rate", "0.1"}, "balance: unknown option \"--rate\""},
      {{"balance", "--from-generation"}, "balance: --from-generation needs a value"},
      {{"balance", "--seeds", "0-1", "--out", "@missing/b.png"},
       "balance: --out \"@missing/b.png\": cannot write there (No such file or directory)",
       1},
      {{"plot", "--rate", "0.1", "--seed", "1"}, "plot: --out is required"},
      {{"plot", "--rate", "0.1", "--out", "@out.png"}, "plot: --seed is required"},
      {{"plot", "--seed", "1", "--out", "@out.png"}, "plot: --rate is required"},
      {{"plot", "--rate", "2", "--seed", "1", "--out", "@out.png"}, "plot: --rate \"2\": " + kRange},
      {{"plot", "--rate", "0.1", "--seed", "65536", "--out", "@out.png"},
       "plot: --seed must be a whole number from 0 to 65535, not \"65536\""},
      {{"plot", "--rate", "0.1", "--seed", "1", "--seeds", "1-2", "--out", "@out.png"},
       "plot: unknown option \"--seeds\""},
      {{"plot", "--rate", "0.1", "--seed", "1", "--out", "@missing/p.png"},
       "plot: --out \"@missing/p.png\": cannot write there (No such file or directory)",
       1},
  };
  for (const Refusal& row : rows) {
    std::vector<std::string> args;
    std::string line;
    for (std::string arg : row.args) {
      // The folder's path ends in a separator, so "@out.png" becomes a file inside it, and "@"
      // alone becomes the folder itself.
      if (arg.starts_with("@")) arg = folder + arg.substr(1);
      args.push_back(arg);
      line += arg + " ";
    }
    // All rows share the checks below, so a failure is told apart only by the command line given
    // here.
    SCOPED_TRACE(line);
    std::string message = "tarnwick-sim " + row.message;
    // In a message the "@" stands inside quotes and not at the front, so it is looked for at every
    // position, unlike in the arguments.
    for (std::size_t at; (at = message.find('@')) != std::string::npos;) message.replace(at, 1, folder);
    const Result result = Sim(args);
    EXPECT_EQ(result.status, row.status);
    EXPECT_EQ(result.out, "");
    // Only the first line is compared, which leaves the program free to add a hint below it.
    // Without a newline, find gives npos and the whole text is compared.
    EXPECT_EQ(result.err.substr(0, result.err.find('\n')), message);
    // The folder is shared by all rows and not emptied between them, so a file left by one row
    // also fails the rows after it. Look at the first failure for the cause.
    EXPECT_EQ(scratch.Names(), std::vector<std::string>{"file.txt"});
  }
}

// The older file is not a PNG, so reading a picture of the graph's width from the same name shows
// that its content was replaced. The single name left in the folder shows that no temporary file
// stayed beside it.
TEST(BatchRefusals, AGoodOutputLeavesOnlyItsPictureAndReplacesAnOldOne) {
  const ScratchFolder scratch;
  const std::string& folder = scratch.Path();
  std::ofstream(folder + "sweep.png") << "an older picture";
  const Result result = Sim({"sweep", "--rate", "0.2", "--seeds", "0-3", "--out", folder + "sweep.png"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(scratch.Names(), std::vector<std::string>{"sweep.png"});
  EXPECT_EQ(ReadPngFile(folder + "sweep.png").width, kGraphWidth);
  // Guards against a picture that keeps the owner-only mode of a temporary file, as mkstemp
  // creates it. The check relies on the test running under a umask that lets others read.
  const auto permissions = std::filesystem::status(folder + "sweep.png").permissions();
  EXPECT_NE(permissions & std::filesystem::perms::others_read, std::filesystem::perms::none)
      << "readable like any other file the user makes";
}

TEST(BatchHelp, EachCommandExplainsItselfOnStdout) {
  for (const char* command : {"sweep", "balance", "plot"}) {
    const Result help = Sim({command, "--help"});
    EXPECT_EQ(help.status, 0) << command;
    EXPECT_EQ(help.err, "") << command;
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the help begins with the usage line.
    EXPECT_EQ(help.out.rfind(std::string("Usage: tarnwick-sim ") + command + " ", 0), 0U) << help.out;
    // The newline, the two spaces and the space after the name tie the match to a row of the
    // command list; the same word inside a summary would not do.
    EXPECT_NE(Sim({"--help"}).out.find(std::string("\n  ") + command + " "), std::string::npos) << command;
  }
  // Why the full sweep is worth making: the program can show no other curves.
  std::string sweep = Sim({"sweep", "--help"}).out;
  // The help is wrapped to a line width, so a phrase may be split by a newline. With spaces in
  // their place the searches below hold wherever the lines break.
  std::replace(sweep.begin(), sweep.end(), '\n', ' ');
  EXPECT_NE(sweep.find("only the low 16 bits of its millisecond clock"), std::string::npos) << sweep;
  EXPECT_NE(sweep.find("exact distribution of every curve the program can show for that rate"),
            std::string::npos)
      << sweep;
}

// The count needs the wider type: the full range 0-65535 holds 65536 seeds, one more than
// std::uint16_t can store.
struct RangeRow {
  std::string text;
  std::uint16_t first;
  std::int32_t count;
};

TEST(SeedRange, AcceptedForms) {
  // Both ends count, so "10-19" gives 19 - 10 + 1 = 10 seeds and a lone seed gives 1. Leading
  // zeros are accepted and do not mean octal: "007-9" starts at 7 and holds 3.
  const RangeRow rows[] = {{"0-65535", 0, 65536}, {"65535", 65535, 1}, {"65535-65535", 65535, 1},
                           {"0-0", 0, 1},         {"10-19", 10, 10},   {"007-9", 7, 3}};
  for (const RangeRow& row : rows) {
    FlagValues values{{"--seeds", row.text}};
    SeedRange range;
    std::string error;
    // A refused range ends the test here, before the checks below read a `range` that was not
    // filled.
    ASSERT_TRUE(TakeSeedRange(values, "--seeds", range, error)) << row.text << ": " << error;
    EXPECT_EQ(range.first, row.first) << row.text;
    EXPECT_EQ(range.count, row.count) << row.text;
  }
  // Starts from values that differ from the default, so the test fails if a missing flag leaves
  // the range untouched instead of setting it to all seeds.
  SeedRange range{5, 5};
  std::string error;
  ASSERT_TRUE(TakeSeedRange({}, "--seeds", range, error));
  EXPECT_EQ(range.first, 0);
  EXPECT_EQ(range.count, 65536) << "every seed the program can use by default";
}

}  // namespace
}  // namespace batch_testing
