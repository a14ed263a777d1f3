// The instance socket: two instances in one process under a test name of their own, the raise
// request delivered, and peers of another user refused (real ones when the tests run as root).
#include "platform/system/single_instance.h"

#include <gtest/gtest.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace {

using platform::InstanceChannel;

// A name no other test process uses: ctest runs each case in a process of its own.
std::string TestName(const char* tag) { return "tarnwick-test-" + std::to_string(::getpid()) + "-" + tag; }

// Counts raise requests as the listening thread delivers them.
struct RaiseCounter {
  std::mutex mutex;
  std::condition_variable changed;
  int count = 0;

  std::function<void()> Handler() {
    return [this] {
      std::lock_guard lock(mutex);
      ++count;
      changed.notify_all();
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

int RawConnect(const std::string& name) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path + 1, name.data(), name.size());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  const auto len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), len) != 0) return -1;
  return fd;
}

// Sends `request` and waits until the listener has finished with the connection (it closes it
// after obeying or ignoring), so the raise count can be read afterwards without a race.
bool SendAndWaitForClose(const std::string& name, const std::string& request) {
  const int fd = RawConnect(name);
  if (fd < 0) return false;
  ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  ::shutdown(fd, SHUT_WR);
  char byte;
  while (::recv(fd, &byte, 1, 0) > 0) {
  }
  ::close(fd);
  return true;
}

// A first instance listening under a name of this test's own, counting the raises it obeys.
class FirstInstance : public ::testing::Test {
 protected:
  void SetUp() override {
    first.OnRaise(raises.Handler());
    ASSERT_FALSE(first.Claim()) << "nobody ran before";
    ASSERT_TRUE(first.Listening());
  }
  const std::string name = TestName(::testing::UnitTest::GetInstance()->current_test_info()->name());
  RaiseCounter raises;
  InstanceChannel first{name};
};

TEST_F(FirstInstance, SecondFindsItAndItsRaiseArrives) {
  EXPECT_FALSE(first.RequestRaise()) << "the first instance has nobody to raise";

  InstanceChannel second(name);
  EXPECT_TRUE(second.Claim());
  EXPECT_FALSE(second.Listening());
  EXPECT_TRUE(second.Claim()) << "asking again gives the same answer";
  ASSERT_TRUE(second.RequestRaise());
  EXPECT_TRUE(raises.WaitFor(1));
  ASSERT_TRUE(second.RequestRaise());
  EXPECT_TRUE(raises.WaitFor(2)) << "the listener goes on after a request";
}

TEST(InstanceChannel, NameIsFreeAgainWhenTheFirstEnds) {
  const std::string name = TestName("again");
  {
    InstanceChannel first(name);
    ASSERT_FALSE(first.Claim());
    ASSERT_TRUE(first.Listening());
  }
  InstanceChannel next(name);
  EXPECT_FALSE(next.Claim()) << "no instance runs any more";
  EXPECT_TRUE(next.Listening());
}

TEST(InstanceChannel, DifferentNamesDoNotMeet) {
  InstanceChannel a(TestName("a"));
  InstanceChannel b(TestName("b"));
  EXPECT_FALSE(a.Claim());
  EXPECT_FALSE(b.Claim());
  EXPECT_TRUE(a.Listening());
  EXPECT_TRUE(b.Listening());
}

TEST_F(FirstInstance, OnlyTheOneWordRequestRaises) {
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
    ASSERT_TRUE(SendAndWaitForClose(name, c.request)) << c.request;
    if (c.raises) ++expected;
    EXPECT_EQ(raises.Now(), expected) << "request \"" << c.request << "\"";
  }
}

TEST_F(FirstInstance, SilentPeerDoesNotStopALaterRaise) {
  const int silent = RawConnect(name);
  ASSERT_GE(silent, 0);
  InstanceChannel second(name);
  ASSERT_TRUE(second.Claim());
  ASSERT_TRUE(second.RequestRaise());
  EXPECT_TRUE(raises.WaitFor(1));
  ::close(silent);
}

TEST(InstanceSocketName, CarriesTheUserAndTheDisplay) {
  const std::string uid = std::to_string(::getuid());
  const char* saved = std::getenv("DISPLAY");
  const std::string keep = saved ? saved : "";
  ::setenv("DISPLAY", ":7", 1);
  EXPECT_EQ(platform::InstanceSocketName(), "tarnwick-" + uid + "-:7");
  ::unsetenv("DISPLAY");
  EXPECT_EQ(platform::InstanceSocketName(), "tarnwick-" + uid);
  if (saved) ::setenv("DISPLAY", keep.c_str(), 1);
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

constexpr uid_t kNobody = 65534;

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

TEST_F(FirstInstance, RaiseFromAnotherUserIsIgnored) {
  if (::getuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  EXPECT_EQ(AsNobody([&] { return SendAndWaitForClose(name, "raise\n") ? 0 : 1; }), 0);
  EXPECT_EQ(raises.Now(), 0) << "another user's raise was obeyed";
  ASSERT_TRUE(SendAndWaitForClose(name, "raise\n"));
  EXPECT_EQ(raises.Now(), 1) << "our own user's raise still is";
}

TEST(InstanceChannel, NameHeldByAnotherUserIsNotAnInstance) {
  if (::getuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  const std::string name = TestName("squatter");
  int ready[2];
  int done[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(done), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    // A stranger's listener under our name: it binds, says so, and waits to be told to go.
    if (::setresgid(kNobody, kNobody, kNobody) != 0 || ::setresuid(kNobody, kNobody, kNobody) != 0) {
      ::_exit(90);
    }
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path + 1, name.data(), name.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const auto len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), len) != 0 || ::listen(fd, 4) != 0) {
      ::_exit(91);
    }
    const char ok = 1;
    if (::write(ready[1], &ok, 1) != 1) ::_exit(92);
    char byte;
    if (::read(done[0], &byte, 1) < 0) ::_exit(93);
    ::_exit(0);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  InstanceChannel mine(name);
  EXPECT_FALSE(mine.Claim()) << "a stranger's socket was taken for our own instance";
  EXPECT_FALSE(mine.Listening()) << "the name is taken";
  EXPECT_FALSE(mine.RequestRaise());
  const char go = 1;
  ASSERT_EQ(::write(done[1], &go, 1), 1);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  for (int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);
}

}  // namespace
