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
#include <memory>
#include <string>
#include <vector>

#include "tools/sim/process_test_support.h"

namespace {

namespace fs = std::filesystem;
using tarnwick_sim_testing::Child;
using tarnwick_sim_testing::Outcome;
using tarnwick_sim_testing::Slurp;
using tarnwick_sim_testing::Start;

// Suite, test name and process number, for example OutputTargets_DevStdoutPipesThePicture_4711, so
// test processes running side by side keep to their own folders. Call it only while a test runs:
// outside one there is no current test to ask.
std::string TestName() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  return std::string(test->test_suite_name()) + "_" + test->name() + "_" + std::to_string(getpid());
}

// The folder the target lives in, and beside it (not in it) where the program's stdout and stderr go.
struct Place {
  fs::path folder;
  std::string logs;
  Place() {
    // The path depends only on the test and the process, so two Places alive at once in one test
    // would share it, and making the second would delete the first's files. Loops must let one go
    // before they make the next.
    const fs::path base = fs::path(::testing::TempDir()) / ("tarnwick_out_" + TestName());
    fs::remove_all(base);
    folder = base / "target";
    fs::create_directories(folder);
    logs = (base / "log").string();
  }
  // Removes the parent, so what lies at logs goes together with the target folder.
  ~Place() { fs::remove_all(folder.parent_path()); }
  // The direct entries only, not what subfolders hold. Sorted because a directory is listed in no
  // fixed order, so an expected list must be in sorted order too.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

// Rate and seed are fixed, so that each run's picture can be compared byte for byte with
// Picture().
std::vector<std::string> PlotTo(const std::string& out) {
  return {"plot", "--rate", "0.29", "--seed", "1234", "--out", out};
}

// The picture plot writes, made once into a fresh file.
const std::string& Picture() {
  // Made on first use and kept for the rest of the process. A failure here is reported in
  // whichever test asked first; later callers get the same bytes without a new run.
  static const std::string picture = [] {
    // Outside any Place, because a check may ask for the picture while its own folder is about to
    // be listed.
    const fs::path path =
        fs::path(::testing::TempDir()) / ("tarnwick_out_reference_" + std::to_string(getpid()) + ".png");
    Child child(TARNWICK_SIM_PATH, PlotTo(path.string()), path.string());
    const Outcome outcome = child.Finish();
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    std::string bytes = Slurp(path.string());
    fs::remove(path);
    return bytes;
  }();
  return picture;
}

// The content put there beforehand. Finding it again shows that a refused or killed command did
// not touch the file.
constexpr const char kOld[] = "an older file";

// One case for RunRow or RunAtlasRow. `make` may be null when nothing needs to be there before;
// `check` is called without a test for null, so it must be set. `names` is compared with
// Place::Names() and so must be sorted.
struct TargetRow {
  std::string what;
  std::string name;                        // the target's name in the folder
  std::function<void(const Place&)> make;  // what is there before
  int status;
  std::function<void(const Place&, const Outcome&)> check;  // what is there after
  std::vector<std::string> names;                           // the folder's whole content after
};

// Compared whole, reported by size: a picture's bytes say nothing on a terminal.
// Everything a writer sends into the FIFO until it closes it; empty when it cannot be opened.
std::string ReadToEnd(const fs::path& fifo) {
  // Opening a FIFO for reading waits until a writer opens the other end, so the child has to be
  // started before this is called.
  const int reader = open(fifo.c_str(), O_RDONLY);
  EXPECT_GE(reader, 0) << fifo;
  std::string read;
  char buffer[4096];
  // A read of 0 bytes means that the last writer has closed its end. With no reader open the loop
  // is never entered and the result stays empty.
  for (ssize_t n; reader >= 0 && (n = ::read(reader, buffer, sizeof buffer)) != 0;) {
    // A signal that arrives during the read is no error and no end of data: the read is tried
    // again.
    if (n < 0 && errno == EINTR) continue;
    // Any other error fails the test and returns what had arrived by then.
    if (n < 0) {
      ADD_FAILURE() << "reading " << fifo << ": " << std::strerror(errno);
      break;
    }
    read.append(buffer, static_cast<std::size_t>(n));
  }
  if (reader >= 0) close(reader);
  return read;
}

// A mismatch is recorded without ending the test, so the row's remaining checks still run.
void Holds(const fs::path& path, const std::string& bytes) {
  const std::string held = Slurp(path.string());
  EXPECT_TRUE(held == bytes) << path << " holds " << held.size() << " bytes, not the " << bytes.size()
                             << " expected";
}

// Each row gets a fresh Place: prepare it, run plot to its end, then look at status, output,
// target and folder. Nothing a row leaves behind can reach the next.
void RunRow(const TargetRow& row) {
  SCOPED_TRACE(row.what);
  Place place;
  if (row.make) row.make(place);
  const std::string target = (place.folder / row.name).string();
  Child child(TARNWICK_SIM_PATH, PlotTo(target), place.logs);
  const Outcome outcome = child.Finish();
  EXPECT_EQ(outcome.status, row.status) << outcome.err;
  EXPECT_EQ(outcome.out, "");
  // Both directions count: a success must be silent on stderr, and a failure must say something
  // there.
  EXPECT_EQ(outcome.err.empty(), row.status == 0) << outcome.err;
  row.check(place, outcome);
  // The whole list is compared, so a leftover temporary file fails the row even when the target
  // itself is right.
  EXPECT_EQ(place.Names(), row.names);
}

TEST(OutputTargets, EachKindOfNodeEndsAsItShould) {
  const std::string longName = std::string(251, 'n') + ".png";  // 255 bytes, the most a name may have
  const std::vector<TargetRow> rows = {
      {"a new file",
       "new.png",
       nullptr,
       0,
       [](const Place& p, const Outcome&) {
         Holds(p.folder / "new.png", Picture());
         // The mask can only be read by setting it, so it is set to 0 and put back at once. The
         // child inherits the same mask: with 022 a new file should come out as 0644.
         const mode_t mask = umask(0);
         umask(mask);
         EXPECT_EQ(fs::status(p.folder / "new.png").permissions(), static_cast<fs::perms>(0666 & ~mask));
       },
       {"new.png"}},
      {"a regular file, replaced with its mode kept",
       "old.png",
       [](const Place& p) {
         std::ofstream(p.folder / "old.png") << kOld;
         // With the common mask 022 a new file would get 0644, and a file from mkstemp has 0600,
         // so finding 0640 afterwards means that the old mode was carried over.
         fs::permissions(p.folder / "old.png", static_cast<fs::perms>(0640));
       },
       0,
       [](const Place& p, const Outcome&) {
         Holds(p.folder / "old.png", Picture());
         EXPECT_EQ(fs::status(p.folder / "old.png").permissions(), static_cast<fs::perms>(0640));
       },
       {"old.png"}},
      // Replaced exactly when its user could write it: root may, anyone else is refused.
      {"a read-only file",
       "locked.png",
       [](const Place& p) {
         std::ofstream(p.folder / "locked.png") << kOld;
         fs::permissions(p.folder / "locked.png", static_cast<fs::perms>(0444));
       },
       access("/", W_OK) == 0 ? 0 : 1,
       [](const Place& p, const Outcome& o) {
         // The expected content follows the status the run really had, while RunRow compares that
         // status with the row's. Either way the mode must still be 0444.
         Holds(p.folder / "locked.png", o.status == 0 ? Picture() : std::string(kOld));
         EXPECT_EQ(fs::status(p.folder / "locked.png").permissions(), static_cast<fs::perms>(0444));
         if (o.status != 0) {
           EXPECT_NE(o.err.find("cannot write there (Permission denied)"), std::string::npos);
         }
       },
       {"locked.png"}},
      {"a symbolic link to a file in a subfolder",
       "link.png",
       [](const Place& p) {
         fs::create_directory(p.folder / "results");
         std::ofstream(p.folder / "results" / "graph.png") << kOld;
         // The link's text is relative, so it has to be resolved from the folder the link is in,
         // not from the directory the program was started in.
         fs::create_symlink("results/graph.png", p.folder / "link.png");
       },
       0,
       [](const Place& p, const Outcome&) {
         EXPECT_TRUE(fs::is_symlink(p.folder / "link.png")) << "the link stays";
         Holds(p.folder / "results" / "graph.png", Picture());
         EXPECT_EQ(fs::directory_iterator(p.folder / "results")->path().filename(), "graph.png");
       },
       {"link.png", "results"}},
      {"a dangling symbolic link: the file it names is made",
       "dangling.png",
       [](const Place& p) { fs::create_symlink("made.png", p.folder / "dangling.png"); },
       0,
       [](const Place& p, const Outcome&) {
         // is_symlink looks at the link itself, so it fails if the picture was put in the link's
         // place instead of under the name it points to.
         EXPECT_TRUE(fs::is_symlink(p.folder / "dangling.png"));
         Holds(p.folder / "made.png", Picture());
       },
       {"dangling.png", "made.png"}},
      {"a symbolic link into a folder that is not there",
       "nowhere.png",
       [](const Place& p) { fs::create_symlink("missing/x.png", p.folder / "nowhere.png"); },
       1,
       [](const Place& p, const Outcome& o) {
         // The missing folder must not be created to make the name work: the row's list still
         // holds nothing but the link.
         EXPECT_TRUE(fs::is_symlink(p.folder / "nowhere.png"));
         EXPECT_NE(o.err.find("cannot write there (No such file or directory)"), std::string::npos) << o.err;
       },
       {"nowhere.png"}},
      {"a directory",
       "folder",
       [](const Place& p) { fs::create_directory(p.folder / "folder"); },
       2,
       [](const Place& p, const Outcome& o) {
         // A directory counts as a wrong argument, with status 2, while a place that cannot be
         // written gives plot status 1. Nothing may be created inside it either.
         EXPECT_TRUE(fs::is_empty(p.folder / "folder"));
         EXPECT_NE(o.err.find("is not a file name (Is a directory)"), std::string::npos) << o.err;
       },
       {"folder"}},
      {"a name of 255 bytes",
       longName,
       nullptr,
       0,
       [longName](const Place& p, const Outcome&) { Holds(p.folder / longName, Picture()); },
       {longName}},
  };
  for (const TargetRow& row : rows) RunRow(row);
}

TEST(OutputTargets, APathNearTheLongestAllowedWorks) {
  Place place;
  // Nested folders of 200 bytes and a name of up to 255, a few bytes short of PATH_MAX (4096 with
  // its terminating zero): a temporary name beside it must not push it over.
  fs::path deep = place.folder;
  // The loop stops with a length from 3629 to 3829, however long the temporary folder's own path
  // is, as long as it starts below that.
  const std::string part(200, 'd');
  while (deep.string().size() + part.size() + 1 < 3830) deep /= part;
  // Fills up to exactly 3835: from 3629 the last folder gets 205 letters, from 3829 it gets 5, so
  // it never passes the 255 a name may have.
  deep /= std::string(3835 - deep.string().size() - 1, 'e');
  fs::create_directories(deep);
  // 4094 - 3835 - 1 leaves 258, cut to 255, so the target is 3835 + 1 + 255 = 4091 bytes long. The
  // two assertions below catch a change in this arithmetic.
  const std::string name(std::min<std::size_t>(255, 4094 - deep.string().size() - 1), 'f');
  const fs::path target = deep / name;
  ASSERT_LT(target.string().size(), 4096u);
  ASSERT_GT(target.string().size(), 4040u);
  Child child(TARNWICK_SIM_PATH, PlotTo(target.string()), place.logs);
  const Outcome outcome = child.Finish();
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  Holds(target, Picture());
  // Counted in the deepest folder, because place.Names() would see only the first of the nested
  // ones. One entry means the picture and nothing beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(deep), fs::directory_iterator()), 1);
}

TEST(OutputTargets, AFifoWithAReaderGetsThePictureAndStaysAFifo) {
  Place place;
  const fs::path fifo = place.folder / "pipe.png";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  Child child(TARNWICK_SIM_PATH, PlotTo(fifo.string()), place.logs);
  // Read before waiting for the end: a writer stops when the pipe is full and goes on only as it
  // is emptied, so calling Finish() first could leave both sides waiting.
  const std::string read = ReadToEnd(fifo);
  const Outcome outcome = child.Finish();
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(read, Picture());
  // A file renamed over the name would leave a regular file here.
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(place.Names(), std::vector<std::string>{"pipe.png"});
}

TEST(OutputTargets, ACharacterDeviceIsWrittenIntoAndStaysADevice) {
  Place place;
  const fs::path device = place.folder / "null.png";
  // The same device as /dev/null, made here so that nothing of the system is at stake.
  if (mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
    GTEST_SKIP() << "cannot make a device node here: " << std::strerror(errno);
  }
  // A file system mounted without device support may let the node be made and still refuse to open
  // it. The probe tells that apart from a failure of the program.
  const int probe = open(device.c_str(), O_WRONLY);
  if (probe < 0) GTEST_SKIP() << "devices cannot be opened on this file system: " << std::strerror(errno);
  close(probe);
  Child child(TARNWICK_SIM_PATH, PlotTo(device.string()), place.logs);
  const Outcome outcome = child.Finish();
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  // What goes into this device cannot be read back, so the check is on the node: lstat does not
  // follow links, and st_rdev shows that it is still the same device.
  struct stat info {};
  ASSERT_EQ(lstat(device.c_str(), &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode));
  EXPECT_EQ(info.st_rdev, makedev(1, 3));
  EXPECT_EQ(place.Names(), std::vector<std::string>{"null.png"});
}

TEST(OutputTargets, DevStdoutPipesThePicture) {
  Place place;
  // Not a case for RunRow, which expects stdout to stay empty: here the picture has to arrive
  // there.
  Child child(TARNWICK_SIM_PATH, PlotTo("/dev/stdout"), place.logs);
  const Outcome outcome = child.Finish();
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, Picture()) << "stdout is a file here: written into, not replaced";
}

// The atlas's table is written in place, row by row, so that a job cut short keeps its rows for
// --resume; what it writes into follows the same rules as --out, but a name it cannot use is found
// before any run and refused with status 2.
std::vector<std::string> AtlasTo(const std::string& out) {
  // Mutation 10-11 with one cull and one crossover value makes the two cells that RunAtlasRow
  // looks for in the summary. The fixed seeds make the table the same on each run.
  return {"atlas", "--cull",  "20",  "--crossover", "100", "--mutation",
          "10-11", "--seeds", "0-9", "--out",       out};
}

// The table from one run into a fresh file, made on first use and kept, as Picture() does for
// plot.
const std::string& AtlasTable() {
  static const std::string table = [] {
    const fs::path path =
        fs::path(::testing::TempDir()) / ("tarnwick_out_atlas_" + std::to_string(getpid()) + ".csv");
    Child child(TARNWICK_SIM_PATH, AtlasTo(path.string()), path.string() + ".log");
    const Outcome outcome = child.Finish();
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    std::string bytes = Slurp(path.string());
    fs::remove(path);
    return bytes;
  }();
  return table;
}

// As RunRow, except that atlas reports on stdout: its summary must be there after a success and
// must be missing after a refusal.
void RunAtlasRow(const TargetRow& row) {
  SCOPED_TRACE(row.what);
  Place place;
  if (row.make) row.make(place);
  Child child(TARNWICK_SIM_PATH, AtlasTo((place.folder / row.name).string()), place.logs);
  const Outcome outcome = child.Finish();
  EXPECT_EQ(outcome.status, row.status) << outcome.err;
  EXPECT_EQ(outcome.out.starts_with("atlas: 2 cells"), row.status == 0) << outcome.out;
  EXPECT_EQ(outcome.err.empty(), row.status == 0) << outcome.err;
  row.check(place, outcome);
  EXPECT_EQ(place.Names(), row.names);
}

TEST(AtlasTargets, EachKindOfNodeEndsAsItShould) {
  const std::string longName = std::string(251, 'n') + ".csv";
  const auto refused = [](const std::string& why) {
    // Holds its own copy of the text, since the row calls this long after `refused` has returned
    // and its parameter is gone.
    return [why](const Place&, const Outcome& o) { EXPECT_NE(o.err.find(why), std::string::npos) << o.err; };
  };
  const std::vector<TargetRow> rows = {
      {"a new file",
       "new.csv",
       nullptr,
       0,
       [](const Place& p, const Outcome&) { Holds(p.folder / "new.csv", AtlasTable()); },
       {"new.csv"}},
      {"a regular file, written over in place with its mode kept",
       "old.csv",
       [](const Place& p) {
         // Writing in place does not shorten a file by itself. If the new table is the shorter
         // one, any x left after its end makes the comparison fail.
         std::ofstream(p.folder / "old.csv") << std::string(4000, 'x');
         fs::permissions(p.folder / "old.csv", static_cast<fs::perms>(0640));
       },
       0,
       [](const Place& p, const Outcome&) {
         Holds(p.folder / "old.csv", AtlasTable());
         EXPECT_EQ(fs::status(p.folder / "old.csv").permissions(), static_cast<fs::perms>(0640));
       },
       {"old.csv"}},
      {"a read-only file",
       "locked.csv",
       [](const Place& p) {
         std::ofstream(p.folder / "locked.csv") << kOld;
         fs::permissions(p.folder / "locked.csv", static_cast<fs::perms>(0444));
       },
       access("/", W_OK) == 0 ? 0 : 2,
       [](const Place& p, const Outcome& o) {
         // A refusal must come before the file is emptied, so the old text has to be there in
         // full.
         Holds(p.folder / "locked.csv", o.status == 0 ? AtlasTable() : std::string(kOld));
         if (o.status != 0) {
           EXPECT_NE(o.err.find("cannot write there (Permission denied)"), std::string::npos) << o.err;
         }
       },
       {"locked.csv"}},
      {"a symbolic link to a file in a subfolder",
       "link.csv",
       [](const Place& p) {
         fs::create_directory(p.folder / "results");
         std::ofstream(p.folder / "results" / "atlas.csv") << kOld;
         fs::create_symlink("results/atlas.csv", p.folder / "link.csv");
       },
       0,
       [](const Place& p, const Outcome&) {
         EXPECT_TRUE(fs::is_symlink(p.folder / "link.csv")) << "the link stays";
         Holds(p.folder / "results" / "atlas.csv", AtlasTable());
       },
       {"link.csv", "results"}},
      {"a dangling symbolic link: the file it names is made",
       "dangling.csv",
       [](const Place& p) { fs::create_symlink("made.csv", p.folder / "dangling.csv"); },
       0,
       [](const Place& p, const Outcome&) {
         EXPECT_TRUE(fs::is_symlink(p.folder / "dangling.csv"));
         Holds(p.folder / "made.csv", AtlasTable());
       },
       {"dangling.csv", "made.csv"}},
      {"a symbolic link into a folder that is not there",
       "nowhere.csv",
       [](const Place& p) { fs::create_symlink("missing/x.csv", p.folder / "nowhere.csv"); },
       2,
       refused("cannot write there (No such file or directory)"),
       {"nowhere.csv"}},
      {"a directory",
       "folder",
       [](const Place& p) { fs::create_directory(p.folder / "folder"); },
       2,
       refused("is not a file name (Is a directory)"),
       {"folder"}},
      {"a name of 255 bytes",
       longName,
       nullptr,
       0,
       [longName](const Place& p, const Outcome&) { Holds(p.folder / longName, AtlasTable()); },
       {longName}},
  };
  for (const TargetRow& row : rows) RunAtlasRow(row);
}

TEST(AtlasTargets, AFifoAndADeviceAreWrittenIntoAndStayAsTheyAre) {
  Place place;
  const fs::path fifo = place.folder / "pipe.csv";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  Child child(TARNWICK_SIM_PATH, AtlasTo(fifo.string()), place.logs);
  const std::string read = ReadToEnd(fifo);
  const Outcome outcome = child.Finish();
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(read, AtlasTable());
  EXPECT_TRUE(fs::is_fifo(fifo));

  const fs::path device = place.folder / "null.csv";
  // The FIFO has been checked by now, so a skip from here on gives up only the device's half.
  if (mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
    GTEST_SKIP() << "cannot make a device node here: " << std::strerror(errno);
  }
  const int probe = open(device.c_str(), O_WRONLY);
  if (probe < 0) GTEST_SKIP() << "devices cannot be opened on this file system: " << std::strerror(errno);
  close(probe);
  // Uses the same logs as the first child, which has finished and whose output has already been
  // collected.
  Child intoDevice(TARNWICK_SIM_PATH, AtlasTo(device.string()), place.logs);
  const Outcome written = intoDevice.Finish();
  EXPECT_EQ(written.status, 0) << written.err;
  struct stat info {};
  ASSERT_EQ(lstat(device.c_str(), &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode));
  EXPECT_EQ(info.st_rdev, makedev(1, 3));
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(place.Names(), (std::vector<std::string>{"null.csv", "pipe.csv"}));
}

// A long command (a whole balance on one thread takes many minutes, and so does one cell of the
// atlas) with an old picture as its target, and a signal sent once it has surely opened its output.
// The atlas also has its table, which keeps the rows written so far.
struct Interrupted {
  // Comes first because target and table are built from its folder. The child comes last, so it is
  // destroyed before the folder is removed.
  Place place;
  fs::path target = place.folder / "old.png";
  fs::path table = place.folder / "atlas.csv";
  bool atlas;
  std::unique_ptr<Child> child;

  Interrupted(const Start& start, bool atlasCommand) : atlas(atlasCommand) {
    // The stream is a temporary that closes at the end of this statement, so the old text is on
    // disk before the child starts.
    std::ofstream(target) << kOld;
    // In both commands target is the picture: balance takes it through --out, atlas through
    // --picture, because its --out names the table.
    const std::vector<std::string> args =
        atlas ? std::vector<std::string>{"atlas",        "--cull", "20",    "--crossover",  "100",
                                         "--threads",    "1",      "--out", table.string(), "--picture",
                                         target.string()}
              : std::vector<std::string>{"balance", "--threads", "1", "--out", target.string()};
    child = std::make_unique<Child>(TARNWICK_SIM_PATH, args, place.logs, start);
    // Too early a signal would find no output opened yet, and the checks would then pass without
    // having tested anything.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  void ExpectUntouched() {
    Holds(target, kOld);
    std::vector<std::string> names = place.Names();
    // The table may be missing if the signal came before it was made. Once checked it is taken off
    // the list, so both commands end with the same expectation.
    if (atlas && fs::exists(table)) {
      // Whole lines only: what a resume keeps.
      const std::string rows = Slurp(table.string());
      EXPECT_TRUE(rows.empty() || rows.ends_with("\n")) << rows;
      std::erase(names, "atlas.csv");
    }
    EXPECT_EQ(names, std::vector<std::string>{"old.png"});
  }
};

// The default action of each of these ends the process. SIGKILL cannot be caught, so after it the
// folder must be clean without the command having had a chance to tidy up.
constexpr int kSignals[] = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT,   SIGUSR1, SIGUSR2, SIGALRM,
                            SIGXCPU, SIGXFSZ, SIGPIPE, SIGVTALRM, SIGPROF, SIGKILL};

TEST(OutputSignals, EachEndsTheCommandBySameSignalAndLeavesTheOldFile) {
  for (const bool atlas : {false, true}) {
    for (int signal : kSignals) {
      SCOPED_TRACE(std::string(atlas ? "atlas: " : "balance: ") + strsignal(signal));
      // Made anew in each round and destroyed at its end, since the next one uses the same folder
      // path.
      Interrupted run(Start{}, atlas);
      // A command that had already ended could show nothing about the signal.
      ASSERT_TRUE(run.child->Running());
      kill(run.child->Pid(), signal);
      const int raw = run.child->Wait(std::chrono::seconds(30));
      // The raw wait status tells death by a signal from an ordinary exit, so a handler that
      // cleans up and calls exit would fail here. WTERMSIG has a meaning only in the first case.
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
      // An ignored signal stays ignored across exec, which is how nohup protects a command from
      // SIGHUP. The program must not put a handler of its own over that.
      ignoring.ignored = {signal};
      Interrupted run(ignoring, atlas);
      kill(run.child->Pid(), signal);
      // Time for the signal to do its work, if it were going to; checking at once could find a
      // process that is just about to die.
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      EXPECT_TRUE(run.child->Running()) << "the ignored signal ended it";
      kill(run.child->Pid(), SIGKILL);
      const int raw = run.child->Wait(std::chrono::seconds(30));
      // SIGKILL must be the cause of death, which rules out that the ignored signal ended it after
      // all.
      EXPECT_TRUE(WIFSIGNALED(raw) && WTERMSIG(raw) == SIGKILL) << raw;
      run.ExpectUntouched();
    }
  }
}

}  // namespace
