// The instance channel at both kinds of address (a socket file in a private directory, the
// abstract name): two copies in one process, the raise request and its reply, the time limits
// against listeners that never accept or never answer and against a stopped copy, a crashed
// copy's socket file, and peers of another user (real ones when the tests run as root).
#include "platform/system/single_instance.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::ClaimResult;
using platform::InstanceAddress;
using platform::InstanceChannel;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Short limits keep the tests quick; the deadlines below only catch a hang.
constexpr milliseconds kLimit{300};
constexpr milliseconds kHang{3000};
constexpr uid_t kNobody = 65534;

// A directory of this test's own, mode 0700, removed with everything in it. In /tmp, not the test's
// own folder under the build tree: a socket's path must fit in 108 bytes.
struct ScratchDir {
  std::string path;
  ScratchDir() {
    std::string pattern = "/tmp/tarnwick_instance_XXXXXX";
    path = ::mkdtemp(pattern.data()) ? pattern : "";
    if (!path.empty()) ::chmod(path.c_str(), 0700);
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

// Counts raise requests as the listening thread delivers them, answering each at once.
struct RaiseCounter {
  std::mutex mutex;
  std::condition_variable changed;
  int count = 0;

  InstanceChannel::RaiseHandler Handler() {
    return [this](std::function<void()> done) {
      {
        std::lock_guard lock(mutex);
        ++count;
        changed.notify_all();
      }
      done();
    };
  }
  bool WaitFor(int atLeast) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, std::chrono::seconds(5), [&] { return count >= atLeast; });
  }
  int Now() {
    std::lock_guard lock(mutex);
    return count;
  }
};

socklen_t Address(const InstanceAddress& a, sockaddr_un* addr) {
  *addr = sockaddr_un{};
  addr->sun_family = AF_UNIX;
  if (a.directory.empty()) {
    std::memcpy(addr->sun_path + 1, a.name.data(), a.name.size());
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + a.name.size());
  }
  const std::string path = a.directory + "/" + a.name;
  std::memcpy(addr->sun_path, path.data(), path.size());
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
}

int RawConnect(const InstanceAddress& a) {
  sockaddr_un addr;
  const socklen_t len = Address(a, &addr);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), len) != 0) return -1;
  return fd;
}

// A listener bound at the address that never accepts, holding the lock as a copy would; with
// `backlog` 0 and one connection made, its queue is full and a connect has to wait.
struct DeafListener {
  int fd = -1;
  int lock = -1;
  int filler = -1;
  DeafListener(const InstanceAddress& a, int backlog) {
    if (!a.directory.empty()) {
      lock = ::open((a.directory + "/" + a.name + ".lock").c_str(), O_RDWR | O_CREAT, 0600);
      ::flock(lock, LOCK_EX);
    }
    sockaddr_un addr;
    const socklen_t len = Address(a, &addr);
    fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), len) != 0 || ::listen(fd, backlog) != 0) {
      ::close(fd);
      fd = -1;
    }
    if (fd >= 0 && backlog == 0) filler = RawConnect(a);
  }
  ~DeafListener() {
    for (int f : {filler, fd, lock}) {
      if (f >= 0) ::close(f);
    }
  }
};

// Sends `request` and reads until the listener closes the connection; what it answered.
std::string Exchange(const InstanceAddress& a, const std::string& request) {
  const int fd = RawConnect(a);
  if (fd < 0) return "(no connection)";
  ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  ::shutdown(fd, SHUT_WR);
  std::string answer;
  char byte;
  while (::recv(fd, &byte, 1, 0) > 0) answer += byte;
  ::close(fd);
  return answer;
}

template <typename Body>
milliseconds Timed(Body body) {
  const auto start = Clock::now();
  body();
  return std::chrono::duration_cast<milliseconds>(Clock::now() - start);
}

// Runs `body` in a child process turned into user nobody; its exit status.
template <typename Body>
int AsNobody(Body body) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::setresgid(kNobody, kNobody, kNobody) != 0 || ::setresuid(kNobody, kNobody, kNobody) != 0) {
      ::_exit(90);
    }
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A first copy without a raise handler claims `address`, a second finds it running, and the
// second's raise request is answered.
void ExpectTwoCopiesMeet(const InstanceAddress& address) {
  InstanceChannel first(address, kLimit);
  ASSERT_EQ(first.Claim(), ClaimResult::First);
  InstanceChannel second(address, kLimit);
  ASSERT_EQ(second.Claim(), ClaimResult::Running);
  EXPECT_TRUE(second.RequestRaise());
}

enum class Where { Directory, Abstract };

void PrintTo(Where where, std::ostream* os) { *os << (where == Where::Directory ? "Directory" : "Abstract"); }

std::string WhereName(const ::testing::TestParamInfo<Where>& param) {
  return ::testing::PrintToString(param.param);
}

// Each case at a fresh address of its own: a socket file in a scratch directory, or an abstract
// name carrying this process's id.
class Channel : public ::testing::TestWithParam<Where> {
 protected:
  InstanceAddress address;
  ScratchDir scratch;

  void SetUp() override {
    ASSERT_FALSE(scratch.path.empty());
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::string tag = test.substr(0, test.find('/'));
    if (GetParam() == Where::Directory) {
      address = {scratch.path, "tarnwick-" + tag};
    } else {
      address = {"", "tarnwick-test-" + std::to_string(::getpid()) + "-" + tag};
    }
  }
};

INSTANTIATE_TEST_SUITE_P(BothAddresses, Channel, ::testing::Values(Where::Directory, Where::Abstract),
                         WhereName);

TEST_P(Channel, SecondFindsTheFirstAndItsRaiseIsAnswered) {
  RaiseCounter raises;
  InstanceChannel first(address, kLimit);
  first.OnRaise(raises.Handler());
  ASSERT_EQ(first.Claim(), ClaimResult::First);
  EXPECT_TRUE(first.Listening());
  EXPECT_FALSE(first.RequestRaise()) << "the first copy has nobody to raise";

  InstanceChannel second(address, kLimit);
  EXPECT_EQ(second.Claim(), ClaimResult::Running);
  EXPECT_FALSE(second.Listening());
  EXPECT_EQ(second.Claim(), ClaimResult::Running) << "asking again gives the same answer";
  EXPECT_TRUE(second.RequestRaise());
  EXPECT_EQ(raises.Now(), 1) << "answered before the raise was carried out";
  EXPECT_TRUE(second.RequestRaise());
  EXPECT_EQ(raises.Now(), 2) << "the listener goes on after a request";
}

TEST_P(Channel, TheAnswerWaitsForTheRaiseToBeDone) {
  std::mutex mutex;
  std::vector<std::function<void()>> pending;
  InstanceChannel first(address, kLimit);
  first.OnRaise([&](std::function<void()> done) {
    std::lock_guard lock(mutex);
    pending.push_back(std::move(done));
  });
  ASSERT_EQ(first.Claim(), ClaimResult::First);
  InstanceChannel second(address, kLimit);
  ASSERT_EQ(second.Claim(), ClaimResult::Running);

  // Never done: the later copy gives up after the time limit.
  bool answered = true;
  const milliseconds waited = Timed([&] { answered = second.RequestRaise(); });
  EXPECT_FALSE(answered);
  EXPECT_GE(waited, kLimit - milliseconds(20));
  EXPECT_LT(waited, kHang);

  // Done from another thread (the display's) a moment after the request.
  std::thread display([&] {
    for (;;) {
      std::this_thread::sleep_for(milliseconds(20));
      std::lock_guard lock(mutex);
      if (pending.size() == 2) {
        pending.back()();
        return;
      }
    }
  });
  EXPECT_TRUE(second.RequestRaise());
  display.join();
}

TEST_P(Channel, WithoutAHandlerTheAnswerGoesAtOnce) { ExpectTwoCopiesMeet(address); }

TEST_P(Channel, OnlyTheOneWordRequestRaises) {
  RaiseCounter raises;
  InstanceChannel first(address, kLimit);
  first.OnRaise(raises.Handler());
  ASSERT_EQ(first.Claim(), ClaimResult::First);
  const struct {
    const char* request;
    bool raises;
  } cases[] = {
      {"raise\n", true},       {"raise", true},        {"", false},
      {"RAISE\n", false},      {"raise now\n", false}, {"quit\n", false},
      {" raise\n", false},     {"rais", false},        {"raiseraiseraiseraiseraise\n", false},
      {"raise\nquit\n", true},
  };
  int expected = 0;
  for (const auto& c : cases) {
    const std::string answer = Exchange(address, c.request);
    if (c.raises) ++expected;
    EXPECT_EQ(raises.Now(), expected) << "request \"" << c.request << "\"";
    EXPECT_EQ(answer, c.raises ? "raised\n" : "") << "request \"" << c.request << "\"";
  }
}

TEST_P(Channel, SilentPeerDoesNotStopALaterRaise) {
  RaiseCounter raises;
  InstanceChannel first(address, kLimit);
  first.OnRaise(raises.Handler());
  ASSERT_EQ(first.Claim(), ClaimResult::First);
  // Peers that connect and say nothing, each held up to the listener's own patience.
  std::vector<int> silent;
  for (int i = 0; i < 5; ++i) silent.push_back(RawConnect(address));
  for (int fd : silent) ASSERT_GE(fd, 0);
  InstanceChannel second(address, kLimit);
  ASSERT_EQ(second.Claim(), ClaimResult::Running);
  EXPECT_TRUE(second.RequestRaise()) << "the silent peers held up the answer";
  EXPECT_EQ(raises.Now(), 1);
  for (int fd : silent) ::close(fd);
}

TEST_P(Channel, FreeAgainWhenTheFirstEnds) {
  {
    InstanceChannel first(address, kLimit);
    ASSERT_EQ(first.Claim(), ClaimResult::First);
  }
  InstanceChannel next(address, kLimit);
  EXPECT_EQ(next.Claim(), ClaimResult::First) << "no copy runs any more";
  EXPECT_TRUE(next.Listening());
}

TEST_P(Channel, ListenerThatNeverAcceptsEndsTheClaimInTime) {
  DeafListener deaf(address, 0);
  ASSERT_GE(deaf.fd, 0);
  ASSERT_GE(deaf.filler, 0);
  InstanceChannel later(address, kLimit);
  ClaimResult result = ClaimResult::First;
  const milliseconds waited = Timed([&] { result = later.Claim(); });
  EXPECT_EQ(result, ClaimResult::NoAnswer);
  EXPECT_LT(waited, kHang);
  EXPECT_FALSE(later.Listening());
}

TEST_P(Channel, ListenerThatNeverAnswersEndsTheRequestInTime) {
  DeafListener deaf(address, 8);
  ASSERT_GE(deaf.fd, 0);
  InstanceChannel later(address, kLimit);
  ASSERT_EQ(later.Claim(), ClaimResult::Running) << "a listener of our own user";
  bool answered = true;
  const milliseconds waited = Timed([&] { answered = later.RequestRaise(); });
  EXPECT_FALSE(answered);
  EXPECT_LT(waited, kHang);
}

// A first copy in a child process, stopped as by SIGSTOP; then killed, leaving its socket file.
TEST_P(Channel, StoppedFirstCopyDoesNotHoldALaterOne) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    InstanceChannel first(address, kLimit);
    const char ok = first.Claim() == ClaimResult::First ? 1 : 0;
    if (::write(ready[1], &ok, 1) != 1 || !ok) ::_exit(1);
    for (;;) ::pause();
  }
  char ok = 0;
  ASSERT_EQ(::read(ready[0], &ok, 1), 1);
  ASSERT_EQ(ok, 1);
  ASSERT_EQ(::kill(pid, SIGSTOP), 0);
  // kill only sends the stop; until the child has stopped, its listener may still answer.
  int stopped = 0;
  ASSERT_EQ(::waitpid(pid, &stopped, WUNTRACED), pid);
  ASSERT_TRUE(WIFSTOPPED(stopped));

  // More copies than the listener's queue holds: none may wait past the limits.
  for (int copy = 0; copy < 8; ++copy) {
    InstanceChannel later(address, kLimit);
    bool raised = true;
    const milliseconds waited = Timed([&] {
      const ClaimResult result = later.Claim();
      EXPECT_TRUE(result == ClaimResult::Running || result == ClaimResult::NoAnswer) << copy;
      raised = result == ClaimResult::Running && later.RequestRaise();
    });
    EXPECT_FALSE(raised) << "copy " << copy << " was told a stopped copy raised its window";
    EXPECT_LT(waited, kHang) << copy;
  }

  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  if (GetParam() == Where::Directory) {
    struct stat st {};
    ASSERT_EQ(::stat((address.directory + "/" + address.name).c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode)) << "the killed copy left its socket file, as a crash does";
  }
  InstanceChannel next(address, kLimit);
  EXPECT_EQ(next.Claim(), ClaimResult::First) << "a dead copy's file keeps the next from starting";
}

TEST(ChannelFile, CrashedCopysSocketFileIsReplaced) {
  ScratchDir scratch;
  const InstanceAddress address{scratch.path, "tarnwick-stale"};
  {
    // Bound and closed without removing the file: what a copy that crashed leaves.
    DeafListener gone(address, 8);
    ASSERT_GE(gone.fd, 0);
  }
  ExpectTwoCopiesMeet(address);
}

TEST(ChannelFile, FirstCopyRemovesItsFilesWhenItEnds) {
  ScratchDir scratch;
  {
    InstanceChannel first({scratch.path, "tarnwick-files"}, kLimit);
    ASSERT_EQ(first.Claim(), ClaimResult::First);
    EXPECT_FALSE(std::filesystem::is_empty(scratch.path));
  }
  EXPECT_TRUE(std::filesystem::is_empty(scratch.path));
}

TEST(ChannelFile, AddressTooLongIsUnavailable) {
  InstanceChannel channel({"/tmp/" + std::string(120, 'd'), "tarnwick"}, kLimit);
  EXPECT_EQ(channel.Claim(), ClaimResult::Unavailable);
  EXPECT_FALSE(channel.Listening());
}

TEST_P(Channel, RaiseFromAnotherUserIsIgnored) {
  if (::getuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  RaiseCounter raises;
  InstanceChannel first(address, kLimit);
  first.OnRaise(raises.Handler());
  ASSERT_EQ(first.Claim(), ClaimResult::First);
  if (GetParam() == Where::Directory) {
    // Only to let the stranger reach the socket at all; the channel's own check is what counts.
    ::chmod(address.directory.c_str(), 0755);
    ::chmod((address.directory + "/" + address.name).c_str(), 0777);
  }
  EXPECT_EQ(AsNobody([&] { return Exchange(address, "raise\n").empty() ? 0 : 1; }), 0)
      << "another user's raise was answered";
  EXPECT_EQ(raises.Now(), 0) << "another user's raise was obeyed";
  EXPECT_EQ(Exchange(address, "raise\n"), "raised\n");
  EXPECT_EQ(raises.Now(), 1) << "our own user's raise still is";
}

// Another user's listener under our abstract name, bound first and never accepting: this copy
// is told so at once and sends it nothing.
TEST(ChannelAbstract, NameHeldByAnotherUserIsReportedAndNotUsed) {
  if (::getuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  const InstanceAddress address{"", "tarnwick-test-" + std::to_string(::getpid()) + "-squatter"};
  int ready[2];
  int done[2];
  int heard[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(done), 0);
  ASSERT_EQ(::pipe(heard), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::setresgid(kNobody, kNobody, kNobody) != 0 || ::setresuid(kNobody, kNobody, kNobody) != 0) {
      ::_exit(90);
    }
    DeafListener squatter(address, 64);
    if (squatter.fd < 0) ::_exit(91);
    const char ok = 1;
    if (::write(ready[1], &ok, 1) != 1) ::_exit(92);
    char byte;
    if (::read(done[0], &byte, 1) < 0) ::_exit(93);
    // What the connections queued at it carry: our copy must have sent nothing.
    char bytes = 0;
    ::fcntl(squatter.fd, F_SETFL, O_NONBLOCK);
    for (;;) {
      const int fd = ::accept(squatter.fd, nullptr, nullptr);
      if (fd < 0) break;
      char buffer[64];
      if (::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT) > 0) bytes = 1;
      ::close(fd);
    }
    if (::write(heard[1], &bytes, 1) != 1) ::_exit(94);
    ::_exit(0);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  InstanceChannel mine(address, kLimit);
  ClaimResult result = ClaimResult::First;
  const milliseconds waited = Timed([&] { result = mine.Claim(); });
  EXPECT_EQ(result, ClaimResult::HeldByStranger);
  EXPECT_LT(waited, kHang);
  EXPECT_FALSE(mine.Listening()) << "the name is taken";
  EXPECT_FALSE(mine.RequestRaise());
  const char go = 1;
  ASSERT_EQ(::write(done[1], &go, 1), 1);
  ASSERT_EQ(::read(heard[0], &byte, 1), 1);
  EXPECT_EQ(byte, 0) << "something was sent to another user's socket";
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  for (int fd : {ready[0], ready[1], done[0], done[1], heard[0], heard[1]}) ::close(fd);
}

TEST(PeerAllowed, OnlyOurOwnUser) {
  const struct {
    uid_t peer;
    uid_t self;
    bool allowed;
  } cases[] = {
      {1000, 1000, true}, {0, 0, true},     {1001, 1000, false},
      {0, 1000, false},   {1000, 0, false}, {65534, 1000, false},
  };
  for (const auto& c : cases) {
    const ucred peer{static_cast<pid_t>(4242), c.peer, c.peer};
    EXPECT_EQ(platform::PeerAllowed(peer, c.self), c.allowed) << c.peer << " vs " << c.self;
  }
}

}  // namespace
