// Threads over pthreads with the stack size set in their attributes; their refusal reported as
// std::thread reports it.
#include "platform/system/sized_thread.h"

#include <limits.h>

#include <algorithm>
#include <memory>
#include <system_error>
#include <utility>

namespace platform {
namespace {

void* RunBody(void* body) {
  const std::unique_ptr<std::function<void()>> owned(static_cast<std::function<void()>*>(body));
  (*owned)();
  return nullptr;
}

// Ends the attributes however the start goes.
struct Attributes {
  pthread_attr_t attr;
  int made = pthread_attr_init(&attr);
  ~Attributes() {
    if (made == 0) pthread_attr_destroy(&attr);
  }
};

}  // namespace

SizedThread::SizedThread(std::size_t stackBytes, std::function<void()> body) {
  Attributes attributes;
  if (attributes.made != 0)
    throw std::system_error(attributes.made, std::generic_category(), "pthread_attr_init");
  const std::size_t size = std::max<std::size_t>(stackBytes, PTHREAD_STACK_MIN);
  if (const int e = pthread_attr_setstacksize(&attributes.attr, size); e != 0) {
    throw std::system_error(e, std::generic_category(), "pthread_attr_setstacksize");
  }
  auto owned = std::make_unique<std::function<void()>>(std::move(body));
  if (const int e = pthread_create(&thread_, &attributes.attr, RunBody, owned.get()); e != 0) {
    throw std::system_error(e, std::generic_category(), "pthread_create");
  }
  owned.release();  // the thread owns it now
  running_ = true;
}

SizedThread::SizedThread(SizedThread&& other) noexcept
    : thread_(other.thread_), running_(std::exchange(other.running_, false)) {}

SizedThread& SizedThread::operator=(SizedThread&& other) noexcept {
  if (this != &other) {
    join();
    thread_ = other.thread_;
    running_ = std::exchange(other.running_, false);
  }
  return *this;
}

SizedThread::~SizedThread() { join(); }

void SizedThread::join() {
  if (!running_) return;
  pthread_join(thread_, nullptr);
  running_ = false;
}

}  // namespace platform
