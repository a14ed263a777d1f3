// What the tests of the built tarnwick-sim share: the program started as a child process
// (tests/support/child_process.h), reading back a file it wrote, and a folder of the test's own
// for its target.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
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
using test_support::UserCanRun;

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

}  // namespace batch_testing
