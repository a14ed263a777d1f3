// The built tarnwick-sim's --out against every kind of node a name can hold, and against signals:
// what status it ends with, what the target holds after, and that its folder holds nothing else
// (no temporary file, whole or partial).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tools/batch/process_test_support.h"

namespace batch_testing {
namespace {

namespace fs = std::filesystem;

// A command that writes a file where a name says: plot's picture appears whole or not at all; the
// atlas's table is written in place, row by row, so that a job cut short keeps its rows for
// --resume, and a name it cannot use is found before any run and refused with status 2.
struct Writer {
  std::string name;
  std::string ending;                                           // of the target's name
  std::vector<std::string> (*args)(const std::string& target);  // the command line
  int cannotWrite;                                              // the status when the place refuses the file
  std::string opening;  // how stdout begins on success; empty: nothing is printed
};

void PrintTo(const Writer& writer, std::ostream* os) { *os << writer.name; }
std::string WriterName(const ::testing::TestParamInfo<Writer>& param) { return param.param.name; }

std::vector<std::string> PlotTo(const std::string& out) {
  return {"plot", "--rate", "0.29", "--seed", "1234", "--out", out};
}

std::vector<std::string> AtlasTo(const std::string& out) {
  return {"atlas", "--cull",  "20",  "--crossover", "100", "--mutation",
          "10-11", "--seeds", "0-9", "--out",       out};
}

const Writer kPlot{"plot", ".png", PlotTo, 1, ""};
const Writer kAtlas{"atlas", ".csv", AtlasTo, 2, "atlas: 2 cells"};

// What the writer writes, made once into a fresh file.
const std::string& Written(const Writer& writer) {
  static std::map<std::string, std::string> written;
  if (!written.contains(writer.name)) {
    const test_support::ScratchFolder scratch("reference");
    const fs::path path = scratch + ("reference" + writer.ending);
    Child child(TARNWICK_SIM_PATH, writer.args(path.string()), path.string() + ".log");
    const Outcome outcome = child.Finish();
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    written[writer.name] = ReadFileText(path.string());
  }
  return written[writer.name];
}

constexpr const char kOld[] = "an older file";

// Compared whole, reported by size: a picture's bytes say nothing on a terminal.
void Holds(const fs::path& path, const std::string& bytes) {
  const std::string held = ReadFileText(path.string());
  EXPECT_TRUE(held == bytes) << path << " holds " << held.size() << " bytes, not the " << bytes.size()
                             << " expected";
}

// Everything a writer sends into the FIFO until it closes it; empty when it cannot be opened.
std::string ReadToEnd(const fs::path& fifo) {
  const int reader = open(fifo.c_str(), O_RDONLY);
  EXPECT_GE(reader, 0) << fifo;
  std::string read;
  char buffer[4096];
  for (ssize_t n; reader >= 0 && (n = ::read(reader, buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ADD_FAILURE() << "reading " << fifo << ": " << std::strerror(errno);
      break;
    }
    read.append(buffer, static_cast<std::size_t>(n));
  }
  if (reader >= 0) close(reader);
  return read;
}

void ExpectOutput(const Writer& writer, const Outcome& outcome) {
  if (outcome.status == 0 && !writer.opening.empty()) {
    EXPECT_TRUE(outcome.out.starts_with(writer.opening)) << outcome.out;
  } else {
    EXPECT_EQ(outcome.out, "");
  }
}

struct TargetRow {
  std::string what;
  std::string name;                        // the target's name in the folder
  std::function<void(const Place&)> make;  // what is there before
  int status;
  std::function<void(const Place&, const Outcome&)> check;  // what is there after
  std::vector<std::string> names;                           // the folder's whole content after
};

// Every kind of node a target's name can hold, and how each ends for `writer`.
std::vector<TargetRow> TargetRows(const Writer& writer) {
  const std::string& bytes = Written(writer);
  const auto named = [&writer](const std::string& stem) { return stem + writer.ending; };
  const std::string longName =
      std::string(255 - writer.ending.size(), 'n') + writer.ending;  // the most a name may have
  const auto refused = [](const std::string& why) {
    return [why](const Place&, const Outcome& o) { EXPECT_NE(o.err.find(why), std::string::npos) << o.err; };
  };
  return {
      {"a new file",
       named("new"),
       nullptr,
       0,
       [&bytes, name = named("new")](const Place& p, const Outcome&) {
         Holds(p.folder / name, bytes);
         const mode_t mask = umask(0);
         umask(mask);
         EXPECT_EQ(fs::status(p.folder / name).permissions(), static_cast<fs::perms>(0666 & ~mask));
       },
       {named("new")}},
      // Longer than what takes its place, so that nothing of it may be left at the end.
      {"a regular file, replaced with its mode kept",
       named("old"),
       [name = named("old")](const Place& p) {
         std::ofstream(p.folder / name) << std::string(4000, 'x');
         fs::permissions(p.folder / name, static_cast<fs::perms>(0640));
       },
       0,
       [&bytes, name = named("old")](const Place& p, const Outcome&) {
         Holds(p.folder / name, bytes);
         EXPECT_EQ(fs::status(p.folder / name).permissions(), static_cast<fs::perms>(0640));
       },
       {named("old")}},
      // Replaced exactly when its user could write it: root may, anyone else is refused.
      {"a read-only file",
       named("locked"),
       [name = named("locked")](const Place& p) {
         std::ofstream(p.folder / name) << kOld;
         fs::permissions(p.folder / name, static_cast<fs::perms>(0444));
       },
       access("/", W_OK) == 0 ? 0 : writer.cannotWrite,
       [&bytes, name = named("locked")](const Place& p, const Outcome& o) {
         Holds(p.folder / name, o.status == 0 ? bytes : std::string(kOld));
         EXPECT_EQ(fs::status(p.folder / name).permissions(), static_cast<fs::perms>(0444));
         if (o.status != 0) {
           EXPECT_NE(o.err.find("cannot write there (Permission denied)"), std::string::npos) << o.err;
         }
       },
       {named("locked")}},
      {"a symbolic link to a file in a subfolder",
       named("link"),
       [named](const Place& p) {
         fs::create_directory(p.folder / "results");
         std::ofstream(p.folder / "results" / named("linked")) << kOld;
         fs::create_symlink("results/" + named("linked"), p.folder / named("link"));
       },
       0,
       [&bytes, link = named("link"), linked = named("linked")](const Place& p, const Outcome&) {
         EXPECT_TRUE(fs::is_symlink(p.folder / link)) << "the link stays";
         Holds(p.folder / "results" / linked, bytes);
         EXPECT_EQ(fs::directory_iterator(p.folder / "results")->path().filename(), linked);
       },
       {named("link"), "results"}},
      {"a dangling symbolic link: the file it names is made",
       named("dangling"),
       [named](const Place& p) { fs::create_symlink(named("made"), p.folder / named("dangling")); },
       0,
       [&bytes, link = named("dangling"), made = named("made")](const Place& p, const Outcome&) {
         EXPECT_TRUE(fs::is_symlink(p.folder / link));
         Holds(p.folder / made, bytes);
       },
       {named("dangling"), named("made")}},
      {"a symbolic link into a folder that is not there",
       named("nowhere"),
       [named](const Place& p) { fs::create_symlink("missing/" + named("x"), p.folder / named("nowhere")); },
       writer.cannotWrite,
       [link = named("nowhere")](const Place& p, const Outcome& o) {
         EXPECT_TRUE(fs::is_symlink(p.folder / link));
         EXPECT_NE(o.err.find("cannot write there (No such file or directory)"), std::string::npos) << o.err;
       },
       {named("nowhere")}},
      {"a directory",
       "folder",
       [](const Place& p) { fs::create_directory(p.folder / "folder"); },
       2,
       [refusal = refused("is not a file name (Is a directory)")](const Place& p, const Outcome& o) {
         EXPECT_TRUE(fs::is_empty(p.folder / "folder"));
         refusal(p, o);
       },
       {"folder"}},
      {"a name of 255 bytes",
       longName,
       nullptr,
       0,
       [&bytes, longName](const Place& p, const Outcome&) { Holds(p.folder / longName, bytes); },
       {longName}},
  };
}

class OutputTarget : public ::testing::TestWithParam<Writer> {};

TEST_P(OutputTarget, EachKindOfNodeEndsAsItShould) {
  const Writer& writer = GetParam();
  for (const TargetRow& row : TargetRows(writer)) {
    SCOPED_TRACE(row.what);
    Place place;
    if (row.make) row.make(place);
    Child child(TARNWICK_SIM_PATH, writer.args((place.folder / row.name).string()), place.logs);
    const Outcome outcome = child.Finish();
    EXPECT_EQ(outcome.status, row.status) << outcome.err;
    ExpectOutput(writer, outcome);
    EXPECT_EQ(outcome.err.empty(), row.status == 0) << outcome.err;
    row.check(place, outcome);
    EXPECT_EQ(place.Names(), row.names);
  }
}

TEST_P(OutputTarget, AFifoWithAReaderGetsTheBytesAndStaysAFifo) {
  const Writer& writer = GetParam();
  Place place;
  const fs::path fifo = place.folder / ("pipe" + writer.ending);
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  Child child(TARNWICK_SIM_PATH, writer.args(fifo.string()), place.logs);
  const std::string read = ReadToEnd(fifo);
  const Outcome outcome = child.Finish();
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(read, Written(writer));
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(place.Names(), std::vector<std::string>{fifo.filename().string()});
}

TEST_P(OutputTarget, ACharacterDeviceIsWrittenIntoAndStaysADevice) {
  const Writer& writer = GetParam();
  Place place;
  const fs::path device = place.folder / ("null" + writer.ending);
  // The same device as /dev/null, made here so that nothing of the system is at stake.
  if (mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
    GTEST_SKIP() << "cannot make a device node here: " << std::strerror(errno);
  }
  const int probe = open(device.c_str(), O_WRONLY);
  if (probe < 0) GTEST_SKIP() << "devices cannot be opened on this file system: " << std::strerror(errno);
  close(probe);
  Child child(TARNWICK_SIM_PATH, writer.args(device.string()), place.logs);
  const Outcome outcome = child.Finish();
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  struct stat info {};
  ASSERT_EQ(lstat(device.c_str(), &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode));
  EXPECT_EQ(info.st_rdev, makedev(1, 3));
  EXPECT_EQ(place.Names(), std::vector<std::string>{device.filename().string()});
}

INSTANTIATE_TEST_SUITE_P(Commands, OutputTarget, ::testing::Values(kPlot, kAtlas), WriterName);

TEST(OutputTargets, APathNearTheLongestAllowedWorks) {
  Place place;
  // Nested folders of 200 bytes and a name of up to 255, a few bytes short of PATH_MAX (4096 with
  // its terminating zero): a temporary name beside it must not push it over.
  fs::path deep = place.folder;
  const std::string part(200, 'd');
  while (deep.string().size() + part.size() + 1 < 3830) deep /= part;
  deep /= std::string(3835 - deep.string().size() - 1, 'e');
  fs::create_directories(deep);
  const std::string name(std::min<std::size_t>(255, 4094 - deep.string().size() - 1), 'f');
  const fs::path target = deep / name;
  ASSERT_LT(target.string().size(), 4096u);
  ASSERT_GT(target.string().size(), 4040u);
  Child child(TARNWICK_SIM_PATH, PlotTo(target.string()), place.logs);
  const Outcome outcome = child.Finish();
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  Holds(target, Written(kPlot));
  EXPECT_EQ(std::distance(fs::directory_iterator(deep), fs::directory_iterator()), 1);
}

TEST(OutputTargets, DevStdoutPipesThePicture) {
  Place place;
  Child child(TARNWICK_SIM_PATH, PlotTo("/dev/stdout"), place.logs);
  const Outcome outcome = child.Finish();
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, Written(kPlot)) << "stdout is a file here: written into, not replaced";
}

// A long command (a whole balance on one thread takes many minutes, and so does one cell of the
// atlas) with an old picture as its target, and a signal sent once it has surely opened its output.
// The atlas also has its table, which keeps the rows written so far.
struct Interrupted {
  Place place;
  fs::path target = place.folder / "old.png";
  fs::path table = place.folder / "atlas.csv";
  bool atlas;
  std::unique_ptr<Child> child;

  Interrupted(const Start& start, bool atlasCommand) : atlas(atlasCommand) {
    std::ofstream(target) << kOld;
    const std::vector<std::string> args =
        atlas ? std::vector<std::string>{"atlas",        "--cull", "20",    "--crossover",  "100",
                                         "--threads",    "1",      "--out", table.string(), "--picture",
                                         target.string()}
              : std::vector<std::string>{"balance", "--threads", "1", "--out", target.string()};
    child = std::make_unique<Child>(TARNWICK_SIM_PATH, args, place.logs, start);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  void ExpectUntouched() {
    Holds(target, kOld);
    std::vector<std::string> names = place.Names();
    if (atlas && fs::exists(table)) {
      // Whole lines only: what a resume keeps.
      const std::string rows = ReadFileText(table.string());
      EXPECT_TRUE(rows.empty() || rows.ends_with("\n")) << rows;
      std::erase(names, "atlas.csv");
    }
    EXPECT_EQ(names, std::vector<std::string>{"old.png"});
  }
};

constexpr int kSignals[] = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT,   SIGUSR1, SIGUSR2, SIGALRM,
                            SIGXCPU, SIGXFSZ, SIGPIPE, SIGVTALRM, SIGPROF, SIGKILL};

TEST(OutputSignals, EachEndsTheCommandBySameSignalAndLeavesTheOldFile) {
  for (const bool atlas : {false, true}) {
    for (int signal : kSignals) {
      SCOPED_TRACE(std::string(atlas ? "atlas: " : "balance: ") + strsignal(signal));
      Interrupted run(Start{}, atlas);
      ASSERT_TRUE(run.child->Running());
      kill(run.child->Pid(), signal);
      const int raw = run.child->Wait(std::chrono::seconds(30));
      EXPECT_TRUE(WIFSIGNALED(raw)) << raw;
      if (WIFSIGNALED(raw)) {
        EXPECT_EQ(WTERMSIG(raw), signal);
      }
      run.ExpectUntouched();
    }
  }
}

TEST(OutputSignals, ASignalIgnoredAtStartStaysIgnored) {
  for (const bool atlas : {false, true}) {
    for (int signal : kSignals) {
      if (signal == SIGKILL) continue;  // cannot be ignored
      SCOPED_TRACE(std::string(atlas ? "atlas: " : "balance: ") + strsignal(signal));
      Start ignoring;
      ignoring.ignored = {signal};
      Interrupted run(ignoring, atlas);
      kill(run.child->Pid(), signal);
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      EXPECT_TRUE(run.child->Running()) << "the ignored signal ended it";
      kill(run.child->Pid(), SIGKILL);
      const int raw = run.child->Wait(std::chrono::seconds(30));
      EXPECT_TRUE(WIFSIGNALED(raw) && WTERMSIG(raw) == SIGKILL) << raw;
      run.ExpectUntouched();
    }
  }
}

}  // namespace
}  // namespace batch_testing
