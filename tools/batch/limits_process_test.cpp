// The built tarnwick-sim under resource limits, set as prlimit sets them: memory that cannot be had
// ends it with "out of memory" and status 1, leaving the old target as it was; threads that cannot
// be made leave the result the same, with one line saying how many ran; a small stack limit changes
// nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

// AddressSanitizer reserves terabytes of address space for its shadow memory when it starts, so a
// limit on the address space stops the sanitized program before main: those rows run only in the
// plain build.
#include "platform/system/address_sanitizer.h"
#include "tools/batch/process_test_support.h"

namespace batch_testing {
namespace {

namespace fs = std::filesystem;

constexpr rlim_t kMegabyte = 1000 * 1000;

Start Limited(int resource, rlim_t value) {
  Start start;
  start.limits = {{resource, value}};
  return start;
}

Outcome RunSim(const Place& place, const std::vector<std::string>& args, const Start& start = {},
               const std::string& program = TARNWICK_SIM_PATH) {
  Child child(program, args, place.logs, start);
  return child.Finish();
}

struct MemoryRow {
  std::vector<std::string> args;  // "@" is the target
  rlim_t addressSpace;
};

TEST(Limits, MemoryThatCannotBeHadEndsWithStatusOneAndTheOldTarget) {
#ifdef TARNWICK_ADDRESS_SANITIZER
  GTEST_SKIP() << "a sanitized program cannot start under an address-space limit";
#endif
  const Place place;
  const fs::path target = place.folder / "picture.png";
  // The sweep keeps 26 MB of loads and balance or the atlas from generation 0 a pool of 26 MB:
  // neither fits. The atlas's table, made by the run, goes again with no row in it.
  const MemoryRow rows[] = {
      {{"atlas", "--cull", "20", "--crossover", "100", "--mutation", "10", "--from-generation", "0",
        "--threads", "1", "--out", "#", "--picture", "@"},
       30 * kMegabyte},
      {{"atlas", "--cull", "20", "--crossover", "99-100", "--mutation", "10", "--from-generation", "0",
        "--out", "#", "--picture", "@"},
       30 * kMegabyte},
      {{"sweep", "--rate", "0.1", "--threads", "1", "--out", "@"}, 24 * kMegabyte},
      {{"sweep", "--rate", "0.1", "--out", "@"}, 24 * kMegabyte},
      {{"balance", "--from-generation", "0", "--threads", "1", "--out", "@"}, 30 * kMegabyte},
      {{"balance", "--from-generation", "0", "--out", "@"}, 30 * kMegabyte},
  };
  for (const MemoryRow& row : rows) {
    std::vector<std::string> args = row.args;
    std::string line;
    for (std::string& arg : args) {
      if (arg == "@") arg = target.string();
      if (arg == "#") arg = (place.folder / "atlas.csv").string();
      line += arg + " ";
    }
    SCOPED_TRACE(line);
    std::ofstream(target) << "an older picture";
    const Outcome outcome = RunSim(place, args, Limited(RLIMIT_AS, row.addressSpace));
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    // Threads refused by the same limit may be reported first; the last line says why it ended.
    EXPECT_TRUE(outcome.err.ends_with("tarnwick-sim: out of memory\n")) << outcome.err;
    EXPECT_EQ(ReadFileText(target.string()), "an older picture");
    EXPECT_EQ(place.Names(), std::vector<std::string>{"picture.png"});
  }
}

// Runs a command freely and under `start`, which refuses some of its 64 threads: the same table, and
// one line saying how many threads ran. The atlas's table is its file; its stdout tells the speed.
struct ThreadsRow {
  std::string command;
  std::vector<std::string> args;  // "@" is the atlas's file
};

void ExpectFewerThreadsSameTable(const Start& start, const std::string& seeds) {
  const Place place;
  const Staged staged(place, start, TARNWICK_SIM_PATH);
  if (!staged.trouble().empty()) GTEST_SKIP() << staged.trouble();
  const std::string& program = staged.program;
  const fs::path& folder = staged.folder;
  const std::string table = (folder / "atlas.csv").string();
  const ThreadsRow rows[] = {
      {"balance", {"balance", "--seeds", seeds, "--threads", "64"}},
      {"atlas",
       {"atlas", "--cull", "19-20", "--crossover", "99-100", "--mutation", "9-10", "--seeds", seeds,
        "--threads", "64", "--out", "@"}},
  };
  for (const ThreadsRow& row : rows) {
    SCOPED_TRACE(row.command);
    std::vector<std::string> args = row.args;
    for (std::string& arg : args) {
      if (arg == "@") arg = table;
    }
    const bool atlas = row.command == "atlas";
    const Outcome free = RunSim(place, args);
    ASSERT_EQ(free.status, 0) << free.err;
    EXPECT_EQ(free.err, "");
    const std::string freeTable = atlas ? ReadFileText(table) : free.out;
    // Made afresh by the limited run.
    fs::remove(table);
    const Outcome limited = RunSim(place, args, start, program);
    EXPECT_EQ(limited.status, 0) << limited.err;
    EXPECT_EQ(atlas ? ReadFileText(table) : limited.out, freeTable);
    std::smatch match;
    const std::regex line("tarnwick-sim " + row.command +
                          ": the system gave ([0-9]+) of the 64 threads asked for; the runs went on "
                          "([0-9]+) \\(the result is the same\\)\n");
    ASSERT_TRUE(std::regex_match(limited.err, match, line)) << limited.err;
    EXPECT_EQ(match[1], match[2]);
    EXPECT_GE(std::stoi(match[1]), 1);
    EXPECT_LT(std::stoi(match[1]), 64);
  }
}

TEST(Limits, ThreadsRefusedForAddressSpaceLeaveTheResultTheSame) {
#ifdef TARNWICK_ADDRESS_SANITIZER
  GTEST_SKIP() << "a sanitized program cannot start under an address-space limit";
#endif
  // 64 thread stacks of 8 MB do not fit in 200 MB; the loads of 200 seeds do.
  ExpectFewerThreadsSameTable(Limited(RLIMIT_AS, 200 * kMegabyte), "0-199");
}

// The line quotes the threads asked for, also where a part of the work needed fewer: a sweep of
// 10 seeds is one chunk of runs, and its statistics are 100 generations.
TEST(Limits, TheShortfallQuotesTheThreadsAskedFor) {
  const Start start = OneProcessAllowed();
  const Place place;
  // As root the command runs as nobody, from a copy nobody can reach.
  const Staged staged(place, start, TARNWICK_SIM_PATH);
  if (!staged.trouble().empty()) GTEST_SKIP() << staged.trouble();
  const std::string& program = staged.program;
  const std::vector<std::string> commands[] = {
      {"sweep", "--rate", "0.1", "--seeds", "0-9", "--threads", "1024"},
      {"sweep", "--rate", "0.1", "--seeds", "0-99", "--threads", "1024"},
      {"balance", "--seeds", "0-9", "--threads", "1024"},
  };
  for (const std::vector<std::string>& args : commands) {
    std::string line;
    for (const std::string& arg : args) line += arg + " ";
    SCOPED_TRACE(line);
    const Outcome outcome = RunSim(place, args, start, program);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "tarnwick-sim " + args[0] +
                               ": the system gave 1 of the 1024 threads asked for; the runs went on 1 (the "
                               "result is the same)\n");
  }
}

TEST(Limits, ThreadsRefusedForProcessCountLeaveTheResultTheSame) {
  ExpectFewerThreadsSameTable(OneProcessAllowed(), "0-99");
}

// Under a stack limit of 64 KB (ulimit -s 64), which is the main thread's stack and, left to the
// system, every thread's: each command writes what it writes without the limit, also when no thread
// can be made either and all the work is the main thread's.
struct StackRow {
  std::vector<std::string> args;  // "@" and "#" are files of the run's own
};

void ExpectSmallStackSameOutputs(Start limited) {
  const Place place;
  const Staged staged(place, limited, TARNWICK_SIM_PATH);
  if (!staged.trouble().empty()) GTEST_SKIP() << staged.trouble();
  const std::string& program = staged.program;
  const fs::path& folder = staged.folder;
  limited.limits.push_back({RLIMIT_STACK, 64 * 1024});
  const bool threadsRefused = limited.limits.front().first == RLIMIT_NPROC;
  const StackRow rows[] = {
      {{"balance", "--seeds", "0-63", "--threads", "4"}},
      {{"balance", "--seeds", "0-63", "--threads", "4", "--crossover", "37", "--out", "@"}},
      {{"atlas", "--cull", "19-20", "--crossover", "99-100", "--mutation", "9-10", "--seeds", "0-31",
        "--threads", "4", "--out", "#", "--picture", "@"}},
      {{"plot", "--rate", "0.29", "--seed", "1234", "--out", "@"}},
      {{"sweep", "--rate", "0.1", "--seeds", "0-63", "--threads", "4", "--out", "@"}},
      {{"series", "--rate", "0.29", "--seed", "1234", "--crossover", "50"}},
  };
  const std::string picture = (folder / "picture.png").string();
  const std::string table = (folder / "atlas.csv").string();
  for (const StackRow& row : rows) {
    std::vector<std::string> args = row.args;
    std::string line;
    for (std::string& arg : args) {
      if (arg == "@") arg = picture;
      if (arg == "#") arg = table;
      line += arg + " ";
    }
    SCOPED_TRACE(line);
    // Each run's outputs: stdout (but the atlas's, which tells the speed), the picture, the table;
    // the files go before the next run.
    const bool atlas = args[0] == "atlas";
    const auto run = [&](const Start& start) {
      const Outcome outcome = RunSim(place, args, start, program);
      std::vector<std::string> outputs = {atlas ? "" : outcome.out, ReadFileText(picture),
                                          ReadFileText(table)};
      fs::remove(picture);
      fs::remove(table);
      return std::pair{outcome, outputs};
    };
    const auto [free, freeOutputs] = run({});
    ASSERT_EQ(free.status, 0) << free.err;
    ASSERT_NE(freeOutputs, std::vector<std::string>(3));
    auto [small, smallOutputs] = run(limited);
    EXPECT_EQ(small.status, 0) << small.err;
#ifdef TARNWICK_ADDRESS_SANITIZER
    // The sanitizer's own notice of the stack the work switched to, said once a process.
    const std::regex notice("==[0-9]+==WARNING: ASan doesn't fully support makecontext/swapcontext[^\n]*\n");
    small.err = std::regex_replace(small.err, notice, "");
#endif
    // Where threads were asked for and refused, one line says so; nothing else is said.
    if (threadsRefused && small.err.find("threads asked for") != std::string::npos) {
      EXPECT_EQ(std::count(small.err.begin(), small.err.end(), '\n'), 1) << small.err;
    } else {
      EXPECT_EQ(small.err, "");
    }
    EXPECT_TRUE(smallOutputs == freeOutputs);
  }
}

TEST(Limits, ASmallStackLimitLeavesEveryOutputTheSame) { ExpectSmallStackSameOutputs({}); }

TEST(Limits, ASmallStackLimitWithNoThreadsLeavesEveryOutputTheSame) {
  ExpectSmallStackSameOutputs(OneProcessAllowed());
}

}  // namespace
}  // namespace batch_testing
