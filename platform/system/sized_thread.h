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

// The calling thread's stack size, or 0 where the system does not tell it.
std::size_t OwnStackSize();

// Runs `body` with `stackBytes` of stack and returns when it has ended: on this thread when its own
// stack is that large, else on a thread of its own, or, where the system will make no more threads
// (a process limit), on this thread over a stack taken from the heap. What `body` throws is thrown
// here; std::bad_alloc when even the heap has no room for the stack.
void RunWithStack(std::size_t stackBytes, const std::function<void()>& body);

}  // namespace platform
