// The built tarnwick-sim started with stdout or stderr closed, as `>&-` and `2>&-` leave them: the
// files it writes take neither descriptor, so none of its own lines (a refusal, the threads the
// system withheld) lands in a table or a picture, and the table still resumes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/batch/process_test_support.h"

namespace batch_testing {
namespace {

namespace fs = std::filesystem;

// Every way of starting with one or both output descriptors closed.
const std::vector<std::vector<int>> kClosings{
    {STDERR_FILENO}, {STDOUT_FILENO}, {STDOUT_FILENO, STDERR_FILENO}};

std::string Shown(const std::vector<int>& closed) {
  std::string shell;
  for (int fd : closed)
    shell += (shell.empty() ? "" : " ") + std::string(fd == STDOUT_FILENO ? ">&-" : "2>&-");
  return shell;
}

Outcome RunSim(const Place& place, const std::vector<std::string>& args, Start start = {},
               const std::vector<int>& closed = {}, const std::string& program = TARNWICK_SIM_PATH) {
  start.closed = closed;
  Child child(program, args, place.logs, start);
  return child.Finish();
}

std::vector<std::string> Atlas(const std::string& mutation, const std::string& table, bool resume) {
  std::vector<std::string> args{"atlas",      "--cull", "20",      "--crossover", "100",
                                "--mutation", mutation, "--seeds", "0-19",        "--threads",
                                "2",          "--out",  table};
  if (resume) args.push_back("--resume");
  return args;
}

// The first `lines` lines of `text`.
std::string Head(const std::string& text, int lines) {
  std::size_t end = 0;
  for (int i = 0; i < lines && end != std::string::npos; ++i) end = text.find('\n', end) + 1;
  return text.substr(0, end);
}

TEST(ClosedStreams, ARefusedResumeLeavesTheTableAsItWasAndResumable) {
  const Place place;
  const std::string table = (place.folder / "atlas.csv").string();
  const Outcome whole = RunSim(place, Atlas("0-5", table, false));
  ASSERT_EQ(whole.status, 0) << whole.err;
  const std::string full = ReadFileText(table);
  // Its arguments, the column names and two rows: a job cut short.
  const std::string cut = Head(full, 4);
  ASSERT_LT(cut.size(), full.size());
  for (const std::vector<int>& closed : kClosings) {
    SCOPED_TRACE(Shown(closed));
    std::ofstream(table, std::ios::binary | std::ios::trunc) << cut;
    const Outcome refused = RunSim(place, Atlas("0-6", table, true), {}, closed);
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(ReadFileText(table), cut);
    const Outcome resumed = RunSim(place, Atlas("0-5", table, true));
    EXPECT_EQ(resumed.status, 0) << resumed.err;
    EXPECT_EQ(ReadFileText(table), full);
  }
}

// A command whose run the system gives fewer threads than asked, so that it has a line to say on
// stderr while its file is open.
struct FileRow {
  std::string name;
  std::vector<std::string> args;  // "@" is the file
  std::string file;
};

TEST(ClosedStreams, WithheldThreadsAreToldNowhereIntoTheFile) {
  // As in the limits' tests: a process count of one lets no thread be made. As root the command
  // runs as nobody, from a copy where nobody can reach it and write.
  const Start start = OneProcessAllowed();
  const Place place;
  const Staged staged(place, start, TARNWICK_SIM_PATH);
  if (!staged.trouble().empty()) GTEST_SKIP() << staged.trouble();
  fs::permissions(staged.folder, fs::perms::all);
  const FileRow rows[] = {
      {"atlas",
       {"atlas", "--cull", "20", "--crossover", "100", "--mutation", "0-3", "--seeds", "0-9", "--threads",
        "15", "--out", "@"},
       "atlas.csv"},
      {"balance", {"balance", "--seeds", "0-9", "--threads", "15", "--out", "@"}, "balance.png"},
  };
  for (const FileRow& row : rows) {
    SCOPED_TRACE(row.name);
    const fs::path file = staged.folder / row.file;
    std::vector<std::string> args = row.args;
    for (std::string& arg : args) {
      if (arg == "@") arg = file.string();
    }
    fs::remove(file);
    const Outcome open = RunSim(place, args, start, {}, staged.program);
    ASSERT_EQ(open.status, 0) << open.err;
    ASSERT_NE(open.err.find(": the system gave 1 of the 15 threads asked for"), std::string::npos)
        << open.err;
    const std::string written = ReadFileText(file.string());
    for (const std::vector<int>& closed : kClosings) {
      SCOPED_TRACE(Shown(closed));
      // The atlas makes its table afresh; the picture replaces an older file whole.
      fs::remove(file);
      if (row.name == "balance") {
        std::ofstream(file) << "an older picture";
        fs::permissions(file, fs::perms::all);  // also when the command runs as another user
      }
      const Outcome outcome = RunSim(place, args, start, closed, staged.program);
      EXPECT_EQ(outcome.status, 0);
      const std::string now = ReadFileText(file.string());
      // Bytes of a picture would swamp the report: its size and how it begins.
      EXPECT_TRUE(now == written) << now.size() << " bytes, not " << written.size() << ", beginning "
                                  << now.substr(0, 120);
    }
  }
}

}  // namespace
}  // namespace batch_testing
