// A joinable thread whose stack size is chosen by its caller. std::thread takes the size from the
// process's stack limit (ulimit -s), which may be far too small for the work, or needlessly large.
#pragma once

#include <pthread.h>

#include <cstddef>
#include <functional>

namespace platform {

class SizedThread {
 public:
  SizedThread() = default;
  // Runs `body` on a new thread with `stackBytes` of stack. Throws std::system_error, as
  // std::thread does, when the system will not make the thread (a process or memory limit).
  SizedThread(std::size_t stackBytes, std::function<void()> body);
  SizedThread(SizedThread&& other) noexcept;
  // Joins a thread still held before taking the other's.
  SizedThread& operator=(SizedThread&& other) noexcept;
  SizedThread(const SizedThread&) = delete;
  SizedThread& operator=(const SizedThread&) = delete;
  // Joins, so that no thread outlives the object that owns what it uses.
  ~SizedThread();

  bool joinable() const { return running_; }
  void join();

 private:
  pthread_t thread_{};
  bool running_ = false;
};

}  // namespace platform
