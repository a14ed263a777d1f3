// The temporary file lives in the target's own folder, so the final rename never crosses a file
// system and either happens whole or not at all. An interrupted command removes it on its way out.
#include "tools/sim/png_output.h"

#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

#include "platform/gdi/png_writer.h"

namespace {

std::string Failure(const std::string& path, const char* what, int code) {
  return "--out \"" + path + "\": " + what + " (" + std::strerror(code) + ")";
}

// The temporary file of the one output in hand, for the signal handler; empty when there is none.
char pendingTemporary[4096];
constexpr int kInterruptions[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction previous[std::size(kInterruptions)];

extern "C" void RemovePendingAndDie(int signal) {
  if (pendingTemporary[0] != '\0') unlink(pendingTemporary);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void WatchInterruptions(const std::string& temporary) {
  if (temporary.size() >= sizeof pendingTemporary) return;
  std::memcpy(pendingTemporary, temporary.c_str(), temporary.size() + 1);
  struct sigaction action {};
  action.sa_handler = RemovePendingAndDie;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < std::size(kInterruptions); ++i)
    sigaction(kInterruptions[i], &action, &previous[i]);
}

void StopWatching() {
  if (pendingTemporary[0] == '\0') return;
  for (std::size_t i = 0; i < std::size(kInterruptions); ++i)
    sigaction(kInterruptions[i], &previous[i], nullptr);
  pendingTemporary[0] = '\0';
}

}  // namespace

PngOutput::~PngOutput() {
  if (temporary_.empty()) return;
  std::remove(temporary_.c_str());
  StopWatching();
}

bool PngOutput::Open(const std::string& path, std::string& error) {
  struct stat info {};
  if (path.empty() || (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))) {
    error = Failure(path, "is not a file name", path.empty() ? ENOENT : EISDIR);
    return false;
  }
  std::string pattern = path + ".XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // An interruption between making the file and watching for interruptions would leave it behind:
  // it waits until the handler is in place.
  sigset_t interruptions;
  sigset_t before;
  sigemptyset(&interruptions);
  for (int signal : kInterruptions) sigaddset(&interruptions, signal);
  pthread_sigmask(SIG_BLOCK, &interruptions, &before);
  const int fd = mkstemp(name.data());
  if (fd < 0) {
    const int code = errno;
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    error = Failure(path, "cannot write there", code);
    return false;
  }
  temporary_ = name.data();
  WatchInterruptions(temporary_);
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  // mkstemp makes the file private; the finished picture gets the usual permissions.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  close(fd);
  path_ = path;
  return true;
}

bool PngOutput::Commit(const platform::Surface& picture, std::string& error) {
  if (!platform::WritePng(picture, temporary_.c_str())) {
    error = Failure(path_, "cannot write the picture", errno != 0 ? errno : EIO);
    return false;
  }
  if (std::rename(temporary_.c_str(), path_.c_str()) != 0) {
    error = Failure(path_, "cannot put the picture in place", errno);
    return false;
  }
  temporary_.clear();
  StopWatching();
  return true;
}
