// The built tarnwick-sim's progress bar appears only when stderr is a terminal: under a
// pseudo-terminal a sweep and a balance draw it; with stderr a file nothing goes there; and the
// table on stdout is the same either way. Also: an interrupted command leaves no picture file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tools/batch/process_test_support.h"

namespace {

using batch_testing::Child;
using batch_testing::Outcome;
using batch_testing::Place;
using batch_testing::Start;

// Runs the program with stdout to a file and stderr either on a fresh pseudo-terminal or to a file.
Outcome Launch(const std::vector<std::string>& args, bool terminal) {
  const test_support::ScratchFolder scratch;
  Start start;
  start.errOnTerminal = terminal;
  Child child(TARNWICK_SIM_PATH, args, scratch + "run", start);
  return child.Finish();
}

TEST(ProgressProcess, SweepDrawsTheBarOnlyOnATerminal) {
  const std::vector<std::string> args{"sweep", "--rate", "0.1", "--seeds", "0-299", "--threads", "2"};
  const Outcome onTerminal = Launch(args, true);
  const Outcome onFile = Launch(args, false);
  ASSERT_EQ(onTerminal.status, 0) << onTerminal.err;
  ASSERT_EQ(onFile.status, 0) << onFile.err;
  EXPECT_EQ(onFile.err, "");
  // However quickly it ran, the last line of the bar stays: every run counted, the rate and the time.
  EXPECT_NE(onTerminal.err.find("] 100%  300/300 runs  "), std::string::npos) << onTerminal.err;
  EXPECT_NE(onTerminal.err.find(" runs/s  done in "), std::string::npos) << onTerminal.err;
  EXPECT_EQ(onTerminal.out, onFile.out);
  EXPECT_EQ(onFile.out.rfind("generation,mean,sd,min,p5,p25,median,p75,p95,max\n", 0), 0U);
}

TEST(ProgressProcess, BalanceCountsEveryRunOfEveryPercentage) {
  const std::vector<std::string> args{"balance", "--seeds", "0-9", "--threads", "2"};
  const Outcome onTerminal = Launch(args, true);
  const Outcome onFile = Launch(args, false);
  ASSERT_EQ(onTerminal.status, 0) << onTerminal.err;
  EXPECT_EQ(onFile.err, "");
  EXPECT_NE(onTerminal.err.find("] 100%  1010/1010 runs  "), std::string::npos) << onTerminal.err;
  EXPECT_EQ(onTerminal.out, onFile.out);
}

TEST(OutputProcess, AnInterruptedCommandLeavesNoFileBehind) {
  const Place place;
  const std::string picture = (place.folder / "balance.png").string();
  Child child(TARNWICK_SIM_PATH, {"balance", "--threads", "1", "--out", picture}, place.logs);
  ASSERT_GT(child.Pid(), 0);
  // The output is open as soon as the arguments are read; a whole balance on one thread takes many
  // minutes, so the command is surely still running.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  kill(child.Pid(), SIGINT);
  const int raw = child.Wait();
  EXPECT_TRUE(WIFSIGNALED(raw) && WTERMSIG(raw) == SIGINT) << raw;
  EXPECT_TRUE(std::filesystem::is_empty(place.folder));
}

}  // namespace
