// The instance channel: claiming it (a lock beside the socket file, or the abstract name), the
// listening thread that obeys "raise" from our own user and answers "raised" once it is done, and
// the later copy's request with a time limit on each step.
#include "platform/system/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/system/sized_thread.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr std::string_view kRaise = "raise";
constexpr std::string_view kRaised = "raised";
// A peer of our own that connects and says nothing holds the listener no longer than this.
constexpr milliseconds kRequestTimeLimit{250};
constexpr std::size_t kMaxLine = 16;
constexpr std::size_t kMaxIncoming = 32;
// Connections the kernel holds for the listener before it accepts them.
constexpr int kBacklog = 8;
// A copy that holds the lock but is not listening yet is asked again this often.
constexpr milliseconds kRetry{10};
// The listener needs little stack; the process's stack limit would give it megabytes.
constexpr std::size_t kListenerStackBytes = 256 * 1024;

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { Reset(); }
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      Reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  void Reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

int MillisecondsUntil(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
  return static_cast<int>(std::clamp<long long>(left, 0, 60'000));
}

// The socket file of an address in a directory.
std::string SocketPathOf(const InstanceAddress& address) { return address.directory + "/" + address.name; }

// What comes before the first newline, the whole text when there is none.
std::string_view FirstLine(std::string_view text) { return text.substr(0, text.find('\n')); }

// A socket file's path, or the abstract name after a leading NUL; 0 when it does not fit.
socklen_t AddressOf(const InstanceAddress& address, sockaddr_un* addr) {
  *addr = sockaddr_un{};
  addr->sun_family = AF_UNIX;
  if (address.directory.empty()) {
    const std::size_t n = std::min(address.name.size(), sizeof addr->sun_path - 1);
    std::memcpy(addr->sun_path + 1, address.name.data(), n);
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + n);
  }
  const std::string path = SocketPathOf(address);
  if (path.size() >= sizeof addr->sun_path) return 0;
  std::memcpy(addr->sun_path, path.data(), path.size());
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
}

bool PeerIsOurs(int fd) {
  ucred peer{};
  socklen_t len = sizeof peer;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &len) == 0 && len == sizeof peer &&
         PeerAllowed(peer, ::getuid());
}

enum class Connected { Yes, Absent, Full, Failed };

// Connects within `limit`. A listener that does not accept fills its queue, and connecting to a
// full queue waits: Linux bounds that wait by the socket's send time-out.
Connected ConnectWithin(const sockaddr_un& addr, socklen_t len, milliseconds limit, Fd* out) {
  Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!fd) return Connected::Failed;
  const auto ms = std::max<long long>(1, limit.count());
  const timeval timeout{static_cast<time_t>(ms / 1000), static_cast<suseconds_t>(ms % 1000 * 1000)};
  if (::setsockopt(fd.get(), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout) != 0) {
    return Connected::Failed;
  }
  if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&addr), len) != 0) {
    switch (errno) {
      case ENOENT:
      case ECONNREFUSED:
        return Connected::Absent;
      case EAGAIN:
      case ETIMEDOUT:
      case EINTR:
        return Connected::Full;
      default:
        return Connected::Failed;
    }
  }
  *out = std::move(fd);
  return Connected::Yes;
}

// One short line, without its newline; what came when the peer ended or the deadline passed.
std::string ReadLine(int fd, Clock::time_point deadline) {
  std::string text;
  char buffer[kMaxLine];
  while (text.size() < kMaxLine) {
    pollfd p{fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, MillisecondsUntil(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
    if (text.find('\n') != std::string::npos) break;
  }
  return std::string(FirstLine(text));
}

bool SendLine(int fd, std::string_view word, int flags) {
  const std::string line = std::string(word) + "\n";
  return ::send(fd, line.data(), line.size(), flags | MSG_NOSIGNAL) == static_cast<ssize_t>(line.size());
}

// The connection a raise request came on, answered once when the raise is done; closed when the
// last holder lets go, answered or not.
struct PendingReply {
  Fd fd;
  std::atomic<bool> sent = false;
  void Send() {
    if (!sent.exchange(true)) SendLine(fd.get(), kRaised, MSG_DONTWAIT);
  }
};

// True when `fd` is still the file at `path`: a copy that ends removes its lock file, and a lock
// taken on the removed file would be a lock on nothing.
bool SameFile(int fd, const std::string& path) {
  struct stat a {};
  struct stat b {};
  return ::fstat(fd, &a) == 0 && ::stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

}  // namespace

struct InstanceChannel::State {
  InstanceAddress address;
  milliseconds limit;
  sockaddr_un addr{};
  socklen_t addrLength = 0;
  std::optional<ClaimResult> claimed;
  Fd listenFd;
  Fd lockFd;  // held while listening on a socket file
  Fd wakeRead;
  Fd wakeWrite;
  SizedThread listener;
  std::mutex mutex;
  RaiseHandler handler;

  std::string SocketPath() const { return SocketPathOf(address); }
  std::string LockPath() const { return SocketPath() + ".lock"; }

  // A connection of our own user whose request is still coming. Each has its own deadline, so
  // a peer that says nothing delays nobody else.
  struct Incoming {
    Fd fd;
    Clock::time_point deadline;
    std::string text;
  };

  void Obey(Incoming& request) {
    if (FirstLine(request.text) != kRaise) return;
    auto reply = std::make_shared<PendingReply>();
    reply->fd = std::move(request.fd);
    std::function<void()> done = [reply] { reply->Send(); };
    std::lock_guard lock(mutex);
    if (handler) {
      handler(std::move(done));
    } else {
      done();
    }
  }

  // True once the request is whole: a line, as much as a request may be, or the peer's end.
  static bool Receive(Incoming& request) {
    char buffer[kMaxLine];
    const ssize_t n = ::recv(request.fd.get(), buffer, sizeof buffer, MSG_DONTWAIT);
    if (n < 0) return errno != EAGAIN && errno != EINTR;
    if (n == 0) return true;
    request.text.append(buffer, static_cast<std::size_t>(n));
    return request.text.find('\n') != std::string::npos || request.text.size() >= kMaxLine;
  }

  void Listen() {
    std::vector<Incoming> incoming;
    for (;;) {
      std::vector<pollfd> fds = {{listenFd.get(), POLLIN, 0}, {wakeRead.get(), POLLIN, 0}};
      auto next = Clock::time_point::max();
      for (const Incoming& request : incoming) {
        fds.push_back({request.fd.get(), POLLIN, 0});
        next = std::min(next, request.deadline);
      }
      if (::poll(fds.data(), fds.size(), incoming.empty() ? -1 : MillisecondsUntil(next)) < 0) {
        if (errno == EINTR) continue;
        return;
      }
      if (fds[1].revents != 0) return;
      const auto now = Clock::now();
      for (std::size_t i = 0, at = 2; i < incoming.size(); ++at) {
        const bool whole = (fds[at].revents != 0 && Receive(incoming[i])) || now >= incoming[i].deadline;
        if (!whole) {
          ++i;
          continue;
        }
        Obey(incoming[i]);
        incoming.erase(incoming.begin() + static_cast<std::ptrdiff_t>(i));
      }
      if (fds[0].revents & POLLIN) {
        Fd fd(::accept4(listenFd.get(), nullptr, nullptr, SOCK_CLOEXEC));
        if (!fd || !PeerIsOurs(fd.get())) continue;
        // Many silent peers at once: the one that has waited longest goes.
        if (incoming.size() >= kMaxIncoming) incoming.erase(incoming.begin());
        incoming.push_back({std::move(fd), now + kRequestTimeLimit, {}});
      }
    }
  }

  // Binds and listens; false with errno set when the address cannot be had.
  bool StartListening() {
    Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd) return false;
    int wake[2];
    if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&addr), addrLength) != 0 ||
        ::listen(fd.get(), kBacklog) != 0 || ::pipe2(wake, O_CLOEXEC) != 0) {
      const int saved = errno;
      fd.Reset();
      errno = saved;
      return false;
    }
    wakeRead = Fd(wake[0]);
    wakeWrite = Fd(wake[1]);
    listenFd = std::move(fd);
    try {
      listener = SizedThread(kListenerStackBytes, [this] { Listen(); });
    } catch (const std::system_error& e) {
      // A process-count or memory limit: nobody would answer on the socket, so it goes.
      listenFd.Reset();
      wakeRead.Reset();
      wakeWrite.Reset();
      errno = e.code().value();
      return false;
    }
    return true;
  }

  // Asks whoever holds the address; nullopt when nobody listens there (yet, or any more).
  std::optional<ClaimResult> AskHolder(Clock::time_point deadline) {
    Fd fd;
    switch (ConnectWithin(addr, addrLength, milliseconds(MillisecondsUntil(deadline)), &fd)) {
      case Connected::Yes:
        return PeerIsOurs(fd.get()) ? ClaimResult::Running : ClaimResult::HeldByStranger;
      case Connected::Full:
        return ClaimResult::NoAnswer;
      case Connected::Failed:
        return ClaimResult::Unavailable;
      case Connected::Absent:
        break;
    }
    if (Clock::now() >= deadline) return ClaimResult::NoAnswer;
    std::this_thread::sleep_for(kRetry);
    return std::nullopt;
  }

  // The lock says who may listen, so a crashed copy's socket file can be removed without racing
  // another copy that starts at the same moment.
  ClaimResult ClaimInDirectory() {
    const auto deadline = Clock::now() + limit;
    for (;;) {
      Fd lock(::open(LockPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
      if (!lock) return ClaimResult::Unavailable;
      if (::flock(lock.get(), LOCK_EX | LOCK_NB) == 0) {
        if (!SameFile(lock.get(), LockPath())) {
          if (Clock::now() >= deadline) return ClaimResult::Unavailable;
          continue;
        }
        ::unlink(SocketPath().c_str());
        if (!StartListening()) {
          // Bound but not served (no thread to be had): no file that looks like a live copy.
          ::unlink(SocketPath().c_str());
          return ClaimResult::Unavailable;
        }
        lockFd = std::move(lock);
        return ClaimResult::First;
      }
      if (errno != EWOULDBLOCK && errno != EINTR) return ClaimResult::Unavailable;
      if (const auto answer = AskHolder(deadline)) return *answer;
    }
  }

  ClaimResult ClaimAbstract() {
    const auto deadline = Clock::now() + limit;
    for (;;) {
      if (StartListening()) return ClaimResult::First;
      if (errno != EADDRINUSE) return ClaimResult::Unavailable;
      if (const auto answer = AskHolder(deadline)) return *answer;
    }
  }

  void Stop() {
    if (listener.joinable()) {
      const char byte = 0;
      [[maybe_unused]] const ssize_t n = ::write(wakeWrite.get(), &byte, 1);
      listener.join();
    }
    if (lockFd) {
      // Still under the lock: the next copy finds no file of ours rather than a dead socket.
      ::unlink(SocketPath().c_str());
      ::unlink(LockPath().c_str());
    }
    listenFd.Reset();
    lockFd.Reset();
  }
};

InstanceChannel::InstanceChannel(InstanceAddress address, milliseconds timeLimit)
    : state_(std::make_unique<State>()) {
  state_->address = std::move(address);
  state_->limit = timeLimit;
  state_->addrLength = AddressOf(state_->address, &state_->addr);
}

InstanceChannel::~InstanceChannel() { state_->Stop(); }

ClaimResult InstanceChannel::Claim() {
  State& s = *state_;
  if (!s.claimed) {
    if (s.addrLength == 0) {
      s.claimed = ClaimResult::Unavailable;
    } else {
      s.claimed = s.address.directory.empty() ? s.ClaimAbstract() : s.ClaimInDirectory();
    }
  }
  return *s.claimed;
}

bool InstanceChannel::Listening() const { return static_cast<bool>(state_->listenFd); }

bool InstanceChannel::RequestRaise() {
  State& s = *state_;
  if (s.claimed != ClaimResult::Running) return false;
  Fd fd;
  if (ConnectWithin(s.addr, s.addrLength, s.limit, &fd) != Connected::Yes) return false;
  if (!PeerIsOurs(fd.get()) || !SendLine(fd.get(), kRaise, 0)) return false;
  return ReadLine(fd.get(), Clock::now() + s.limit) == kRaised;
}

void InstanceChannel::OnRaise(RaiseHandler handler) {
  std::lock_guard lock(state_->mutex);
  state_->handler = std::move(handler);
}

}  // namespace platform
