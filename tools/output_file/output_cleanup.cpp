// The handler may run on any thread, so it reads only fixed slots and lock-free atomics, and calls
// only async-signal-safe functions.
#include "tools/output_file/output_cleanup.h"

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>

namespace output_cleanup {
namespace {

struct Slot {
  std::atomic<bool> used{false};
  int folder = -1;
  char name[64] = {};
};

Slot slots[16];
// Non-zero while a thread makes or moves a name.
std::atomic<int> changing{0};
std::once_flag installed;

sigset_t EndingSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kEndingSignals) sigaddset(&set, signal);
  return set;
}

extern "C" void RemoveAndEnd(int signal) {
  while (changing.load() != 0) sched_yield();
  for (Slot& slot : slots) {
    if (slot.used.load()) unlinkat(slot.folder, slot.name, 0);
  }
  // End by the same signal, so that the caller sees how the process ended.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
}

}  // namespace

void InstallHandlers() {
  std::call_once(installed, [] {
    struct sigaction action {};
    action.sa_handler = RemoveAndEnd;
    action.sa_mask = EndingSet();
    action.sa_flags = SA_RESTART;
    for (int signal : kEndingSignals) {
      struct sigaction before {};
      if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_DFL &&
          (before.sa_flags & SA_SIGINFO) == 0) {
        sigaction(signal, &action, nullptr);
      }
    }
  });
}

NameChange::NameChange() {
  const sigset_t ending = EndingSet();
  pthread_sigmask(SIG_BLOCK, &ending, &before_);
  changing.fetch_add(1);
}

NameChange::~NameChange() {
  changing.fetch_sub(1);
  pthread_sigmask(SIG_SETMASK, &before_, nullptr);
}

int Remember(int folder, std::string_view name) {
  if (name.size() >= sizeof Slot::name) return -1;
  for (int i = 0; i < static_cast<int>(std::size(slots)); ++i) {
    Slot& slot = slots[i];
    bool taken = false;
    if (!slot.used.compare_exchange_strong(taken, true)) continue;
    // The handler waits for the NameChange around this call, so it never reads half a name.
    slot.folder = folder;
    std::memcpy(slot.name, name.data(), name.size());
    slot.name[name.size()] = '\0';
    return i;
  }
  return -1;
}

void Forget(int slot) {
  if (slot >= 0 && slot < static_cast<int>(std::size(slots))) slots[slot].used.store(false);
}

}  // namespace output_cleanup
