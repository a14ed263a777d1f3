// The names of unfinished temporary files, which a terminating signal removes before the process
// ends by that same signal. Making and finishing those files is output_file.h's.
#pragma once

#include <csignal>
#include <string_view>

namespace output_cleanup {

// The signals whose default action ends the process and that a user, a shell or a batch system
// sends. Each is handled only when it was not ignored at start, so nohup and background jobs keep
// their ignored signals.
inline constexpr int kEndingSignals[] = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGUSR1,   SIGUSR2,
                                         SIGALRM, SIGXCPU, SIGXFSZ, SIGPIPE, SIGVTALRM, SIGPROF};

// Installs the handlers, once per process.
void InstallHandlers();

// While one lives, the ending signals wait on this thread, and a handler running on another
// thread waits for it to end, so a name is never made or moved unseen by the handler.
class NameChange {
 public:
  NameChange();
  ~NameChange();
  NameChange(const NameChange&) = delete;
  NameChange& operator=(const NameChange&) = delete;

 private:
  sigset_t before_;
};

// Inside a NameChange only. `name` is short (a temporary name, not a path) and lives in the folder
// open as `folder`. The slot to forget it by, or -1 when every slot is taken.
int Remember(int folder, std::string_view name);
void Forget(int slot);

}  // namespace output_cleanup
