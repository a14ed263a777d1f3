/*
 * Starts a program for a test with its output captured, and collects how it ended. The constructor
 * sends stdout and stderr to files named after base, or stderr to a pseudo-terminal; Finish drains
 * that terminal, waits, and reads the texts back. A negative raw_ means the process has not been
 * reaped. Once waitpid has given a status it is kept there, so the pid is not waited for or
 * signalled again.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "tests/support/read_file.h"

namespace test_support {

// Asks in a forked process that has taken the user's ids, because access checks the real ids and
// the caller must keep its own. The group changes first, while the process still has the right to
// do so. Failing to fork or to change ids gives false too.
bool UserCanEnter(uid_t user, const std::filesystem::path& folder) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (setresgid(user, user, user) != 0 || setresuid(user, user, user) != 0) _exit(2);
    _exit(access(folder.c_str(), X_OK) == 0 ? 0 : 1);
  }
  int raw = 0;
  return pid > 0 && waitpid(pid, &raw, 0) == pid && WIFEXITED(raw) && WEXITSTATUS(raw) == 0;
}

Child::Child(const std::string& program, std::vector<std::string> args, const std::string& base,
             const Start& start)
    : outPath_(base + ".out"), errPath_(base + ".err"), onTerminal_(start.errOnTerminal) {
  std::vector<char*> argv;
  std::string path = program;
  argv.push_back(path.data());
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const int out = open(outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const int err = open(errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  pid_ = start.errOnTerminal ? forkpty(&terminal_, nullptr, nullptr, nullptr) : fork();
  if (pid_ == 0) {
    // Under forkpty all three standard streams start on the terminal; this moves stdout to its
    // file. The duplicates lack the close-on-exec flag, so they outlive execv.
    dup2(out, STDOUT_FILENO);
    if (!start.errOnTerminal) dup2(err, STDERR_FILENO);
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
  // A failed fork is stored as the wait status of exit code 127, the same as a program that could
  // not be executed.
  if (pid_ < 0) raw_ = 127 << 8;
}

Child::~Child() {
  if (pid_ > 0 && raw_ < 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (terminal_ >= 0) close(terminal_);
  std::remove(outPath_.c_str());
  std::remove(errPath_.c_str());
}

bool Child::Running() {
  if (raw_ >= 0) return false;
  int raw = 0;
  if (waitpid(pid_, &raw, WNOHANG) != pid_) return true;
  raw_ = raw;
  return false;
}

int Child::Wait(std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (Running() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Out of time: the process is killed and reaped here, and a death by signal makes Finish report
  // -1.
  if (raw_ < 0) {
    kill(pid_, SIGKILL);
    int raw = 0;
    waitpid(pid_, &raw, 0);
    raw_ = raw;
  }
  return raw_;
}

Outcome Child::Finish(std::chrono::seconds limit) {
  // A terminal holds little: it is read to its end (EIO once the child has closed its side)
  // before the wait, or a chatty child would block on it.
  if (terminal_ >= 0) {
    char buffer[4096];
    for (;;) {
      const ssize_t n = read(terminal_, buffer, sizeof buffer);
      if (n > 0) {
        terminalText_.append(buffer, static_cast<std::size_t>(n));
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else {
        break;
      }
    }
    close(terminal_);
    terminal_ = -1;
  }
  const int raw = Wait(limit);
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFileText(outPath_),
          onTerminal_ ? terminalText_ : ReadFileText(errPath_)};
}

}  // namespace test_support
