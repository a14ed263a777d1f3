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

using tarnwick_sim_testing::Outcome;
using tarnwick_sim_testing::Slurp;

std::string Base() {
  return ::testing::TempDir() + "tarnwick_progress_" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

// Runs the program with stdout to a file and stderr either on a fresh pseudo-terminal or to a file.
Outcome Launch(std::vector<std::string> args, bool terminal) {
  const std::string outPath = Base() + (terminal ? ".tty.out" : ".file.out");
  const std::string errPath = Base() + ".err";
  std::vector<char*> argv;
  std::string program = TARNWICK_SIM_PATH;
  argv.push_back(program.data());
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  int master = -1;
  const pid_t pid = terminal ? forkpty(&master, nullptr, nullptr, nullptr) : fork();
  if (pid == 0) {
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(out, STDOUT_FILENO);
    if (!terminal) dup2(open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDERR_FILENO);
    execv(argv[0], argv.data());
    _exit(127);
  }
  Outcome outcome;
  if (pid < 0) {
    ADD_FAILURE() << "cannot start the program";
    return outcome;
  }
  if (terminal) {
    char buffer[4096];
    for (;;) {
      const ssize_t n = read(master, buffer, sizeof buffer);
      if (n > 0) {
        outcome.err.append(buffer, static_cast<std::size_t>(n));
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else {
        break;  // EIO once the program has closed its side
      }
    }
    close(master);
  }
  int raw = 0;
  waitpid(pid, &raw, 0);
  outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  outcome.out = Slurp(outPath);
  if (!terminal) outcome.err = Slurp(errPath);
  return outcome;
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
  const std::filesystem::path folder = Base() + "_folder";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string picture = (folder / "balance.png").string();
  const pid_t pid = fork();
  if (pid == 0) {
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
    execl(TARNWICK_SIM_PATH, TARNWICK_SIM_PATH, "balance", "--threads", "1", "--out", picture.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(pid, 0);
  // The output is open as soon as the arguments are read; a whole balance on one thread takes many
  // minutes, so the command is surely still running.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  kill(pid, SIGINT);
  int raw = 0;
  waitpid(pid, &raw, 0);
  EXPECT_TRUE(WIFSIGNALED(raw) && WTERMSIG(raw) == SIGINT) << raw;
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  std::filesystem::remove_all(folder);
}

}  // namespace
