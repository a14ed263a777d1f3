// The callbacks of raise requests (Display::PostRaiseRequest), for the backends that carry a
// raise out on the thread that waits: added from any thread, taken there once the raise is done.
#pragma once

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace platform {

class RaiseQueue {
 public:
  void Add(std::function<void()> done) {
    std::lock_guard lock(mutex_);
    done_.push_back(std::move(done));
  }
  // Every callback added so far, oldest first; the queue is left empty.
  std::vector<std::function<void()>> Take() {
    std::lock_guard lock(mutex_);
    return std::exchange(done_, {});
  }

 private:
  std::mutex mutex_;
  std::vector<std::function<void()>> done_;
};

}  // namespace platform
