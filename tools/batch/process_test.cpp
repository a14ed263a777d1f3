// The built tarnwick-sim as a process: exit status, stdout and stderr kept apart.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/batch/batch_test_support.h"
#include "tools/batch/process_test_support.h"

namespace {

using batch_testing::Outcome;
using batch_testing::ReadFileText;

// The arguments are plain words here, so single quotes are enough for the shell.
Outcome Spawn(const std::string& arguments) {
  const test_support::ScratchFolder scratch;
  // Both output files share this stem, and the return value reads them while the scratch folder is
  // still in scope.
  const std::string base = scratch + "run";
  std::string command = "'";
  command.append(TARNWICK_SIM_PATH).append("' ").append(arguments);
  command.append(" >'").append(base).append(".out' 2>'").append(base).append(".err'");
  int raw = std::system(command.c_str());
  // std::system gives a wait status, not an exit code: on Linux an exit with 2 arrives as 512,
  // from which WEXITSTATUS takes the 2. That holds only for a normal exit, hence the check first.
  EXPECT_TRUE(WIFEXITED(raw)) << command;
  return {WEXITSTATUS(raw), ReadFileText(base + ".out"), ReadFileText(base + ".err")};
}

// The same words run in-process: what the command prints on stdout.
std::string InProcess(std::vector<std::string> args) { return batch_testing::Sim(std::move(args)).out; }

TEST(TarnwickSimProcess, PrintsTheSeriesAndExitsZero) {
  Outcome csv = Spawn("series --rate 0.29 --seed 123");
  EXPECT_EQ(csv.status, 0);
  EXPECT_EQ(csv.err, "");
  // Any difference here comes from the process edge, since both sides run the same words.
  EXPECT_EQ(csv.out, InProcess({"series", "--rate", "0.29", "--seed", "123"}));
  // Pins the header itself, which the comparison above would let change on both sides at once: 10
  // + 4 + 4 letters, two commas and the newline make 21.
  EXPECT_EQ(csv.out.substr(0, 21), "generation,load,bits\n");

  Outcome json = Spawn("series --rate 0.29 --seed 123 --format json");
  EXPECT_EQ(json.status, 0);
  EXPECT_EQ(json.out, InProcess({"series", "--rate", "0.29", "--seed", "123", "--format", "json"}));
}

TEST(TarnwickSimProcess, BadArgumentsExitTwoWithStdoutEmpty) {
  // Values out of range (seed 70000 is past the last, 65535), an option without its value, an
  // unknown option and a command without its options.
  for (std::string arguments : {"series --rate 1.5 --seed 1", "series --rate 0.5 --seed 70000",
                                "series --rate 0.5 --seed 1 --cull 100", "series --rate",
                                "series --rate 0.5 --seed 1 --colour red", "", "sweep"}) {
    SCOPED_TRACE(arguments);
    Outcome outcome = Spawn(arguments);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.out, "");
    EXPECT_NE(outcome.err, "");
  }
  // The whole of stderr, so nothing may be printed around the message.
  EXPECT_EQ(Spawn("series --rate 1.5 --seed 1").err, "Please enter a value between 0.00 and 1.00\n");
}

TEST(TarnwickSimProcess, HelpGoesToStdout) {
  Outcome help = Spawn("series --help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(help.out, InProcess({"series", "--help"}));
}

}  // namespace
