// The built tarnwick-sim's progress bar appears only when stderr is a terminal: under a
// pseudo-terminal a sweep and a balance draw it; with stderr a file nothing goes there; and the
// table on stdout is the same either way. The line fits the terminal, narrow or wide, follows it
// when it is resized, and its speed leaves out time spent stopped. Also: an interrupted command
// leaves no picture file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tools/batch/process_test_support.h"

namespace {

using batch_testing::Outcome;
using batch_testing::ReadFileText;

std::string Base() {
  return ::testing::TempDir() + "tarnwick_progress_" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

// Runs the program with stdout to a file and stderr either on a fresh pseudo-terminal of `columns`
// or to a file.
Outcome Launch(std::vector<std::string> args, bool terminal, unsigned short columns = 80) {
  const std::string outPath = Base() + (terminal ? ".tty.out" : ".file.out");
  const std::string errPath = Base() + ".err";
  std::vector<char*> argv;
  std::string program = TARNWICK_SIM_PATH;
  argv.push_back(program.data());
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  int master = -1;
  winsize size{};
  size.ws_row = 24;
  size.ws_col = columns;
  const pid_t pid = terminal ? forkpty(&master, nullptr, nullptr, &size) : fork();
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
  outcome.out = ReadFileText(outPath);
  if (!terminal) outcome.err = ReadFileText(errPath);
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

// The lines a terminal shows for what the program wrote to it: the text between carriage returns
// and line ends, without the erase-to-the-end-of-line sequence. Only those already ended by the
// next delimiter when `complete`.
std::vector<std::string> DrawnLines(std::string text, bool complete = false) {
  for (std::size_t at = text.find("\x1b[K"); at != std::string::npos; at = text.find("\x1b[K"))
    text.erase(at, 3);
  std::vector<std::string> lines;
  std::string line;
  for (const char c : text) {
    if (c == '\r' || c == '\n') {
      if (!line.empty()) lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty() && !complete) lines.push_back(line);
  return lines;
}

// The program running on a pseudo-terminal, stdout to /dev/null, read as it writes.
class TerminalRun {
 public:
  TerminalRun(std::vector<std::string> args, unsigned short columns) {
    std::vector<char*> argv;
    std::string program = TARNWICK_SIM_PATH;
    argv.push_back(program.data());
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    winsize size{};
    size.ws_row = 24;
    size.ws_col = columns;
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      dup2(open("/dev/null", O_WRONLY), STDOUT_FILENO);
      execv(argv[0], argv.data());
      _exit(127);
    }
  }
  TerminalRun(const TerminalRun&) = delete;
  TerminalRun& operator=(const TerminalRun&) = delete;
  ~TerminalRun() {
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }

  pid_t Pid() const { return pid_; }
  int Master() const { return master_; }
  const std::string& Text() const { return text_; }

  // Reads until `done` holds or the program ends or `limit` passes (a hang check); whether it holds.
  bool ReadUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(60)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline || !ReadSome(100)) return done();
    }
    return true;
  }
  // Reads what is there within `ms`; false once the program has closed its side.
  bool ReadSome(int ms) {
    pollfd ready{master_, POLLIN, 0};
    if (poll(&ready, 1, ms) <= 0) return true;
    char buffer[4096];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n > 0) text_.append(buffer, static_cast<std::size_t>(n));
    return n > 0 || (n < 0 && errno == EINTR);  // EIO once the program has closed its side
  }
  // Reads what has been written so far, waiting up to `ms` for each piece.
  void ReadWhatIsThere(int ms) {
    pollfd ready{master_, POLLIN, 0};
    char buffer[4096];
    while (poll(&ready, 1, ms) > 0) {
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) return;
      text_.append(buffer, static_cast<std::size_t>(n));
    }
  }
  // Reads to the end; the exit status, -1 after a signal or when it hangs (killed after `limit`).
  int Finish(std::chrono::seconds limit = std::chrono::seconds(120)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (ReadSome(100)) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid_, SIGKILL);
        break;
      }
    }
    int raw = 0;
    waitpid(pid_, &raw, 0);
    reaped_ = true;
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }

 private:
  pid_t pid_ = -1;
  int master_ = -1;
  bool reaped_ = false;
  std::string text_;
};

// On a terminal of 80 or of 10 columns every line drawn is narrower than the terminal (the last
// column stays free: some terminals wrap as soon as it is written), so each redraw lands on the
// same line, and only the last line is ended.
TEST(ProgressProcess, TheLineFitsTheTerminalAndIsRedrawnInPlace) {
  const std::string table = Base() + ".csv";
  const std::vector<std::string> commands[] = {
      {"sweep", "--rate", "0.1", "--seeds", "0-2999", "--threads", "2"},
      {"balance", "--seeds", "0-29", "--threads", "2"},
      {"atlas", "--cull", "20", "--crossover", "99-100", "--mutation", "0-9", "--seeds", "0-149", "--threads",
       "2", "--out", table},
  };
  for (const unsigned short columns : {std::uint16_t{80}, std::uint16_t{10}}) {
    for (const std::vector<std::string>& args : commands) {
      SCOPED_TRACE(args[0] + " on " + std::to_string(columns) + " columns");
      std::filesystem::remove(table);
      const Outcome outcome = Launch(args, true, columns);
      ASSERT_EQ(outcome.status, 0) << outcome.err;
      const std::vector<std::string> lines = DrawnLines(outcome.err);
      ASSERT_FALSE(lines.empty());
      for (const std::string& line : lines) EXPECT_LT(line.size(), columns) << line;
      EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
      EXPECT_TRUE(outcome.err.ends_with("\n")) << outcome.err;
      EXPECT_NE(lines.back().find("100%"), std::string::npos) << lines.back();
      // Wide enough for the closing speed and time, the last line keeps them.
      if (columns == 80) {
        EXPECT_NE(lines.back().find(" runs/s  done in "), std::string::npos) << lines.back();
      }
    }
  }
  std::filesystem::remove(table);
}

// A terminal narrowed while the bar runs: from the redraw after the one in hand, every line fits
// the new width.
TEST(ProgressProcess, TheLineFollowsAResizedTerminal) {
  constexpr unsigned short kNarrow = 24;
  // A whole balance on one thread takes many minutes: it is still running when the test is done.
  TerminalRun run({"balance", "--threads", "1"}, 80);
  ASSERT_GT(run.Pid(), 0);
  ASSERT_TRUE(run.ReadUntil([&] { return !DrawnLines(run.Text(), true).empty(); })) << run.Text();
  const std::string before = DrawnLines(run.Text(), true).front();
  EXPECT_GE(before.size(), kNarrow) << before;  // drawn for the first width
  winsize size{};
  size.ws_row = 24;
  size.ws_col = kNarrow;
  ASSERT_EQ(ioctl(run.Master(), TIOCSWINSZ, &size), 0);
  const std::size_t resized = run.Text().size();
  // The tail of the line in hand, the redraw that may have been made before the resize, and three.
  const auto after = [&] { return DrawnLines(run.Text().substr(resized), true); };
  EXPECT_TRUE(run.ReadUntil([&] { return after().size() >= 5; })) << run.Text().substr(resized);
  kill(run.Pid(), SIGINT);
  run.Finish();
  const std::vector<std::string> lines = after();
  for (std::size_t i = 2; i < lines.size(); ++i) EXPECT_LT(lines[i].size(), kNarrow) << lines[i];
}

// Stopped for three seconds in the middle of its runs, a command's closing line tells the time
// it worked, not the time it took, and so its real speed.
TEST(ProgressProcess, TimeSpentStoppedIsLeftOutOfTheSpeed) {
  const auto began = std::chrono::steady_clock::now();
  TerminalRun run({"balance", "--seeds", "0-299", "--threads", "2"}, 200);
  ASSERT_GT(run.Pid(), 0);
  ASSERT_TRUE(run.ReadUntil([&] { return !DrawnLines(run.Text(), true).empty(); })) << run.Text();
  kill(run.Pid(), SIGSTOP);
  int raw = 0;
  ASSERT_EQ(waitpid(run.Pid(), &raw, WUNTRACED), run.Pid());
  ASSERT_TRUE(WIFSTOPPED(raw));
  // What it wrote before it stopped: the runs must not have ended yet for the test to mean anything.
  run.ReadWhatIsThere(50);
  if (run.Text().find("done in") != std::string::npos) GTEST_SKIP() << "the runs ended before the stop";
  std::this_thread::sleep_for(std::chrono::seconds(3));
  kill(run.Pid(), SIGCONT);
  ASSERT_EQ(run.Finish(), 0) << run.Text();
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  const std::string last = DrawnLines(run.Text()).back();
  const std::size_t at = last.find("done in ");
  ASSERT_NE(at, std::string::npos) << last;
  const double worked = std::strtod(last.c_str() + at + 8, nullptr);
  // The stop is known to within the few milliseconds between the runs' counts.
  EXPECT_LT(worked, took - 2.5) << last << " after " << took << " s";
  EXPECT_GT(worked, 0.0) << last;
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
