// A program started as a child process the way a test asks (signals ignored, limits, another
// user, its stderr on a pseudo-terminal), its stdout and stderr kept in files, and how it ended.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

struct Outcome {
  int status = -1;  // the exit status, -1 after a signal
  std::string out;
  std::string err;
};

// How the child starts: signals ignored before exec (as nohup and a shell's background jobs do),
// standard descriptors closed (as `2>&-`), resource limits (as prlimit sets them), another user,
// and stderr on a fresh pseudo-terminal.
struct Start {
  std::vector<int> ignored;
  std::vector<int> closed;
  std::vector<std::pair<int, rlim_t>> limits;
  uid_t user = static_cast<uid_t>(-1);
  std::vector<std::pair<std::string, std::string>> environment;  // set before exec
  bool errOnTerminal = false;
};

// Whether `user` may enter `folder`, asked of the kernel by a child that has become that user.
bool UserCanEnter(uid_t user, const std::filesystem::path& folder);

// A started program, with stdout and stderr going to files beside `base` (stderr to the
// terminal instead, when asked, read back by Finish). A child still running at the end is killed.
class Child {
 public:
  Child(const std::string& program, std::vector<std::string> args, const std::string& base,
        const Start& start = {});
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child();

  pid_t Pid() const { return pid_; }
  bool Running();
  // Waits up to `limit` (a hang check, not a timing), then kills it; the wait status.
  int Wait(std::chrono::seconds limit = std::chrono::seconds(120));
  // The status, stdout and stderr once it has ended.
  Outcome Finish(std::chrono::seconds limit = std::chrono::seconds(120));

 private:
  std::string outPath_;
  std::string errPath_;
  bool onTerminal_;
  pid_t pid_ = -1;
  int raw_ = -1;
  int terminal_ = -1;  // our side of the child's stderr, when on a terminal
  std::string terminalText_;
};

}  // namespace test_support
