// Threads over pthreads with the stack size set in their attributes; their refusal reported as
// std::thread reports it.
#include "platform/system/sized_thread.h"

#include <limits.h>
#include <ucontext.h>

#include <algorithm>
#include <cerrno>
#include <exception>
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

// A body run over a heap stack: makecontext passes its function no pointer, so the body waits here.
struct HeapStackRun {
  const std::function<void()>* body = nullptr;
  std::exception_ptr failure;
  ucontext_t caller{};
  ucontext_t callee{};
};
thread_local HeapStackRun* heapStackRun = nullptr;

// An exception must not leave the context it was thrown in: it is carried back to the caller.
void EnterHeapStack() {
  HeapStackRun& run = *heapStackRun;
  try {
    (*run.body)();
  } catch (...) {
    run.failure = std::current_exception();
  }
}  // returns to run.caller through uc_link

void RunOnHeapStack(std::size_t stackBytes, const std::function<void()>& body) {
  const std::unique_ptr<char[]> stack(new char[stackBytes]);
  HeapStackRun run;
  run.body = &body;
  if (getcontext(&run.callee) != 0) throw std::system_error(errno, std::generic_category(), "getcontext");
  run.callee.uc_stack.ss_sp = stack.get();
  run.callee.uc_stack.ss_size = stackBytes;
  run.callee.uc_link = &run.caller;
  makecontext(&run.callee, EnterHeapStack, 0);
  HeapStackRun* const outer = std::exchange(heapStackRun, &run);
  const int switched = swapcontext(&run.caller, &run.callee);
  heapStackRun = outer;
  if (switched != 0) throw std::system_error(errno, std::generic_category(), "swapcontext");
  if (run.failure) std::rethrow_exception(run.failure);
}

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

std::size_t OwnStackSize() {
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return 0;
  std::size_t size = 0;
  pthread_attr_getstacksize(&attr, &size);
  pthread_attr_destroy(&attr);
  return size;
}

void RunWithStack(std::size_t stackBytes, const std::function<void()>& body) {
  if (OwnStackSize() >= stackBytes) {
    body();
    return;
  }
  std::exception_ptr failure;
  try {
    SizedThread(stackBytes, [&] {
      try {
        body();
      } catch (...) {
        failure = std::current_exception();
      }
    }).join();
  } catch (const std::system_error&) {
    RunOnHeapStack(stackBytes, body);
    return;
  }
  if (failure) std::rethrow_exception(failure);
}

}  // namespace platform
