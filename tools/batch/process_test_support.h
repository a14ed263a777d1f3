// What the tests of the built tarnwick-sim share: the program started as a child process
// (tests/support/child_process.h), reading back a file it wrote, a folder of the test's own for its
// target, and the program staged for a run as another user.
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/read_file.h"
#include "tests/support/scratch_folder.h"

namespace batch_testing {

using test_support::Child;
using test_support::Outcome;
using test_support::ReadFileText;
using test_support::Start;
using test_support::UserCanEnter;

// A copy of the program and a folder it may write in, both where `user` can reach them: the build
// tree may lie under a folder that user cannot enter (a home of mode 0700).
struct Stage {
  std::filesystem::path root;
  std::filesystem::path program;
  std::filesystem::path folder;
  std::string trouble;  // why there is no stage; empty when there is one

  Stage(uid_t user, const std::filesystem::path& original) {
    for (const std::filesystem::path& parent :
         {std::filesystem::path(::testing::TempDir()), std::filesystem::path("/tmp"),
          std::filesystem::path("/var/tmp")}) {
      if (!UserCanEnter(user, parent)) continue;
      std::string pattern = (parent / "tarnwick_stage_XXXXXX").string();
      if (mkdtemp(pattern.data()) == nullptr) continue;
      root = pattern;
      program = root / "tarnwick-sim";
      folder = root / "target";
      std::error_code error;
      std::filesystem::copy_file(original, program, error);
      std::filesystem::create_directory(folder, error);
      if (error || chmod(root.c_str(), 0755) != 0 || chmod(program.c_str(), 0755) != 0 ||
          chown(folder.c_str(), user, user) != 0 || !UserCanEnter(user, folder)) {
        trouble = "cannot stage the program in " + root.string();
      }
      return;
    }
    trouble = "no folder here that user " + std::to_string(user) + " can enter";
  }
  ~Stage() {
    std::error_code ignored;
    if (!root.empty()) std::filesystem::remove_all(root, ignored);
  }
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;
};

// The folder a target lives in, and beside it (not in it) the base name for the program's stdout
// and stderr; both made afresh for the running test and removed with it.
struct Place {
  test_support::ScratchFolder scratch;
  std::filesystem::path folder;
  std::string logs;
  Place() : folder(scratch + "target"), logs(scratch + "log") { std::filesystem::create_directories(folder); }
  Place(const Place&) = delete;
  Place& operator=(const Place&) = delete;
  // The folder's entries, sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

// The program and the folder a run writes in: for a run as another user (`start.user`), a copy of
// the built program that user may run and a folder that user may write, else the built program
// and the place's folder.
struct Staged {
  std::optional<Stage> stage;
  std::string program;
  std::filesystem::path folder;

  Staged(const Place& place, const Start& start, const std::string& built)
      : program(built), folder(place.folder) {
    if (start.user == static_cast<uid_t>(-1)) return;
    stage.emplace(start.user, built);
    program = stage->program.string();
    folder = stage->folder;
  }
  std::string trouble() const { return stage ? stage->trouble : ""; }
};

// One process allowed to the user (prlimit --nproc=1), which does not bind root: as root the
// command runs as nobody, whose count the limit of one already fills. The leak checker's own thread
// would be refused too.
inline Start OneProcessAllowed() {
  Start start;
  start.limits = {{RLIMIT_NPROC, 1}};
  if (geteuid() == 0) start.user = 65534;
  start.environment = {{"ASAN_OPTIONS", "detect_leaks=0"}};
  return start;
}

}  // namespace batch_testing
