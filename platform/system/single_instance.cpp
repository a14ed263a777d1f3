// The instance socket: claiming the name, the listening thread that obeys "raise" from our own
// user.
#include "platform/system/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>
#include <thread>

namespace platform {
namespace {

constexpr std::string_view kRaise = "raise";
// A peer that connects and says nothing holds the listener no longer than this.
constexpr int kRequestTimeoutMs = 250;
constexpr std::size_t kMaxRequest = 16;

// The abstract name: a leading NUL, then the name's bytes (no terminating NUL).
socklen_t AddressOf(const std::string& name, sockaddr_un* addr) {
  *addr = sockaddr_un{};
  addr->sun_family = AF_UNIX;
  const std::size_t n = std::min(name.size(), sizeof addr->sun_path - 1);
  std::memcpy(addr->sun_path + 1, name.data(), n);
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + n);
}

bool PeerOf(int fd, ucred* peer) {
  socklen_t len = sizeof *peer;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, peer, &len) == 0 && len == sizeof *peer;
}

// A connection to the listener under `name`, only when that listener is of our own user.
int ConnectToOwn(const std::string& name, bool* heldByStranger) {
  *heldByStranger = false;
  sockaddr_un addr;
  const socklen_t len = AddressOf(name, &addr);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), len) != 0) {
    ::close(fd);
    return -1;
  }
  ucred peer{};
  if (!PeerOf(fd, &peer) || !PeerAllowed(peer, ::getuid())) {
    *heldByStranger = true;
    ::close(fd);
    return -1;
  }
  return fd;
}

// Reads one short request, waiting at most kRequestTimeoutMs for each piece.
std::string ReadRequest(int fd) {
  std::string text;
  char buffer[kMaxRequest];
  while (text.size() < kMaxRequest) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, kRequestTimeoutMs) <= 0) break;
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
    if (text.find('\n') != std::string::npos) break;
  }
  if (const auto end = text.find('\n'); end != std::string::npos) text.resize(end);
  return text;
}

}  // namespace

std::string InstanceSocketName() {
  std::string name = "tarnwick-" + std::to_string(::getuid());
  // One instance a user on each X display: a copy started on another display (a second
  // session, a test's private Xvfb) could not show the running one's window anyway.
  if (const char* display = std::getenv("DISPLAY"); display && *display) {
    name += "-";
    name += display;
  }
  return name;
}

bool PeerAllowed(const ucred& peer, uid_t self) { return peer.uid == self; }

struct InstanceChannel::State {
  std::string name;
  int listenFd = -1;
  int wake[2] = {-1, -1};
  bool other = false;
  std::thread listener;
  std::mutex mutex;
  std::function<void()> handler;

  void Serve(int fd) {
    ucred peer{};
    if (!PeerOf(fd, &peer) || !PeerAllowed(peer, ::getuid())) return;
    if (ReadRequest(fd) != kRaise) return;
    std::lock_guard lock(mutex);
    if (handler) handler();
  }

  void Listen() {
    for (;;) {
      pollfd fds[2] = {{listenFd, POLLIN, 0}, {wake[0], POLLIN, 0}};
      if (::poll(fds, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return;
      }
      if (fds[1].revents != 0) return;
      if (fds[0].revents & POLLIN) {
        const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        Serve(fd);
        ::close(fd);
      }
    }
  }

  bool StartListening() {
    sockaddr_un addr;
    const socklen_t len = AddressOf(name, &addr);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), len) != 0 || ::listen(fd, 8) != 0 ||
        ::pipe2(wake, O_CLOEXEC) != 0) {
      const int saved = errno;
      ::close(fd);
      errno = saved;
      return false;
    }
    listenFd = fd;
    listener = std::thread([this] { Listen(); });
    return true;
  }

  void Stop() {
    if (listener.joinable()) {
      const char byte = 0;
      [[maybe_unused]] const ssize_t n = ::write(wake[1], &byte, 1);
      listener.join();
    }
    for (int* fd : {&listenFd, &wake[0], &wake[1]}) {
      if (*fd >= 0) ::close(*fd);
      *fd = -1;
    }
  }
};

InstanceChannel::InstanceChannel(std::string name) : state_(std::make_unique<State>()) {
  state_->name = std::move(name);
}

InstanceChannel::~InstanceChannel() { state_->Stop(); }

bool InstanceChannel::Claim() {
  if (Listening() || state_->other) return state_->other;
  // A second try covers an instance that bound the name between our connect and our bind.
  for (int attempt = 0; attempt < 2; ++attempt) {
    bool stranger = false;
    const int fd = ConnectToOwn(state_->name, &stranger);
    if (fd >= 0) {
      ::close(fd);
      state_->other = true;
      return true;
    }
    if (stranger) return false;
    if (state_->StartListening()) return false;
    if (errno != EADDRINUSE) return false;
  }
  return false;
}

bool InstanceChannel::Listening() const { return state_->listenFd >= 0; }

bool InstanceChannel::RequestRaise() {
  if (!state_->other) return false;
  bool stranger = false;
  const int fd = ConnectToOwn(state_->name, &stranger);
  if (fd < 0) return false;
  const std::string request = std::string(kRaise) + "\n";
  const bool sent =
      ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size());
  ::close(fd);
  return sent;
}

void InstanceChannel::OnRaise(std::function<void()> handler) {
  std::lock_guard lock(state_->mutex);
  state_->handler = std::move(handler);
}

}  // namespace platform
