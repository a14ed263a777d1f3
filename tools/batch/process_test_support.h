// What the tests of the built tarnwick-sim share: a finished process's status and output, reading
// back a file it wrote, starting it with the signals, limits and user a test asks for, and a folder
// of the test's own for its target.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace tarnwick_sim_testing {

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

inline std::string Slurp(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Whether `user` may enter `folder`, asked of the kernel by a child that has become that user.
inline bool UserCanEnter(uid_t user, const std::filesystem::path& folder) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (setresgid(user, user, user) != 0 || setresuid(user, user, user) != 0) _exit(2);
    _exit(access(folder.c_str(), X_OK) == 0 ? 0 : 1);
  }
  int raw = 0;
  return pid > 0 && waitpid(pid, &raw, 0) == pid && WIFEXITED(raw) && WEXITSTATUS(raw) == 0;
}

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

// How the child starts: signals ignored before exec (as nohup and a shell's background jobs do),
// resource limits (as prlimit sets them), another user, standard descriptors closed (as `2>&-`).
struct Start {
  std::vector<int> ignored;
  std::vector<int> closed;
  std::vector<std::pair<int, rlim_t>> limits;
  uid_t user = static_cast<uid_t>(-1);
  std::vector<std::pair<std::string, std::string>> environment;  // set before exec
};

// A started program, with stdout and stderr going to files beside `base`.
class Child {
 public:
  Child(const std::string& program, std::vector<std::string> args, const std::string& base,
        const Start& start = {})
      : outPath_(base + ".out"), errPath_(base + ".err") {
    std::vector<char*> argv;
    std::string path = program;
    argv.push_back(path.data());
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const int out = open(outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int err = open(errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out, STDOUT_FILENO);
      dup2(err, STDERR_FILENO);
      for (int fd : start.closed) close(fd);
      for (int signal : start.ignored) std::signal(signal, SIG_IGN);
      for (const auto& [name, value] : start.environment) setenv(name.c_str(), value.c_str(), 1);
      if (start.user != static_cast<uid_t>(-1) && (setgid(start.user) != 0 || setuid(start.user) != 0))
        _exit(126);
      for (const auto& [resource, value] : start.limits) {
        const rlimit limit{value, value};
        if (setrlimit(resource, &limit) != 0) _exit(125);
      }
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(out);
    close(err);
    if (pid_ < 0) raw_ = 127 << 8;
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() {
    if (pid_ > 0 && raw_ < 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    std::remove(outPath_.c_str());
    std::remove(errPath_.c_str());
  }

  pid_t Pid() const { return pid_; }
  bool Running() {
    if (raw_ >= 0) return false;
    int raw = 0;
    if (waitpid(pid_, &raw, WNOHANG) != pid_) return true;
    raw_ = raw;
    return false;
  }
  // Waits up to `limit` (a hang check, not a timing), then kills it; the wait status.
  int Wait(std::chrono::seconds limit = std::chrono::seconds(120)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (Running() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (raw_ < 0) {
      kill(pid_, SIGKILL);
      int raw = 0;
      waitpid(pid_, &raw, 0);
      raw_ = raw;
    }
    return raw_;
  }
  // The status of a process that exited, -1 after a signal; stdout and stderr.
  Outcome Finish(std::chrono::seconds limit = std::chrono::seconds(120)) {
    const int raw = Wait(limit);
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(outPath_), Slurp(errPath_)};
  }

 private:
  std::string outPath_;
  std::string errPath_;
  pid_t pid_ = -1;
  int raw_ = -1;
};

// The folder a target lives in, and beside it (not in it) the base name for the program's stdout
// and stderr; both made afresh for the running test and removed with it.
struct Place {
  std::filesystem::path folder;
  std::string logs;
  Place() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name =
        std::string(test->test_suite_name()) + "_" + test->name() + "_" + std::to_string(getpid());
    std::replace(name.begin(), name.end(), '/', '_');
    const std::filesystem::path base = std::filesystem::path(::testing::TempDir()) / ("tarnwick_out_" + name);
    std::filesystem::remove_all(base);
    folder = base / "target";
    std::filesystem::create_directories(folder);
    logs = (base / "log").string();
  }
  ~Place() { std::filesystem::remove_all(folder.parent_path()); }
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

}  // namespace tarnwick_sim_testing
