// Files: open, read, seek from each origin, close, and the failures, among them every kind of
// node that is not a regular file (refused at once, never waited on).
#include "platform/api/file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <string>

namespace {

class FileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = ::testing::TempDir() + "tarnwick_file_test_" + std::to_string(::getpid());
    std::FILE* f = std::fopen(path_.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("0123456789", f);
    std::fclose(f);
  }
  void TearDown() override { std::remove(path_.c_str()); }
  std::string path_;
};

TEST_F(FileTest, ReadsAndSeeksFromEachOrigin) {
  const HFILE f = _lopen(path_.c_str(), OF_READ);
  ASSERT_NE(f, HFILE_ERROR);
  char buf[16] = {};
  EXPECT_EQ(_lread(f, buf, 4), 4u);
  EXPECT_EQ(std::string(buf, 4), "0123");
  EXPECT_EQ(_llseek(f, 2, 1), 6) << "from the current position";
  EXPECT_EQ(_lread(f, buf, 2), 2u);
  EXPECT_EQ(std::string(buf, 2), "67");
  EXPECT_EQ(_llseek(f, 0, 2), 10) << "from the end: the size";
  EXPECT_EQ(_llseek(f, -3, 2), 7);
  EXPECT_EQ(_llseek(f, 3, 0), 3) << "from the start";
  EXPECT_EQ(_lread(f, buf, 16), 7u) << "a short read at the end";
  EXPECT_EQ(std::string(buf, 7), "3456789");
  EXPECT_EQ(_lread(f, buf, 16), 0u);
  EXPECT_EQ(_llseek(f, -1, 0), -1) << "before the start";
  EXPECT_EQ(_llseek(f, 0, 3), -1) << "no such origin";
  EXPECT_EQ(_lclose(f), 0);
  EXPECT_EQ(_lread(f, buf, 1), static_cast<UINT>(-1)) << "closed";
  EXPECT_EQ(_lclose(f), HFILE_ERROR);
}

TEST(File, MissingFileAndForeignDescriptorsFail) {
  EXPECT_EQ(_lopen("/nonexistent/tarnwick/BKGND.BMP", OF_READ), HFILE_ERROR);
  EXPECT_EQ(_lopen(nullptr, OF_READ), HFILE_ERROR);
  char c;
  EXPECT_EQ(_lread(0, &c, 1), static_cast<UINT>(-1)) << "standard input was not opened by us";
  EXPECT_EQ(_llseek(-1, 0, 0), -1);
  EXPECT_EQ(_lclose(2), HFILE_ERROR);
}

TEST_F(FileTest, RegularFileOpensForBlockingReads) {
  const HFILE f = _lopen(path_.c_str(), OF_READ);
  ASSERT_NE(f, HFILE_ERROR);
  EXPECT_EQ(::fcntl(f, F_GETFL) & O_NONBLOCK, 0) << "the open's O_NONBLOCK was left on";
  _lclose(f);
  const std::string link = path_ + ".link";
  ASSERT_EQ(::symlink(path_.c_str(), link.c_str()), 0);
  const HFILE viaLink = _lopen(link.c_str(), OF_READ);
  EXPECT_NE(viaLink, HFILE_ERROR) << "a link to a regular file is that file";
  _lclose(viaLink);
  std::remove(link.c_str());
}

// Each access mode gives the descriptor its access, checked by what the descriptor allows; any
// other mode is refused.
TEST_F(FileTest, EachAccessModeGivesItsAccess) {
  const struct {
    std::int16_t mode;
    int access;
  } cases[] = {{OF_READ, O_RDONLY}, {OF_WRITE, O_WRONLY}, {OF_READWRITE, O_RDWR}};
  for (const auto& c : cases) {
    const HFILE f = _lopen(path_.c_str(), c.mode);
    ASSERT_NE(f, HFILE_ERROR) << c.mode;
    EXPECT_EQ(::fcntl(f, F_GETFL) & O_ACCMODE, c.access) << c.mode;
    _lclose(f);
  }
  EXPECT_EQ(_lopen(path_.c_str(), 3), HFILE_ERROR) << "no such access mode";
}

// Opens `path` on another thread, so that an open that blocks fails the case instead of
// hanging it; then `unblock` lets such an open go.
HFILE OpenWithin(const std::string& path, const std::function<void()>& unblock, int* error) {
  auto opened = std::async(std::launch::async, [&] {
    errno = 0;
    const HFILE f = _lopen(path.c_str(), OF_READ);
    *error = errno;
    return f;
  });
  if (opened.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
    ADD_FAILURE() << path << ": the open blocks";
    unblock();
  }
  return opened.get();
}

TEST(File, NodesThatAreNotRegularFilesFailAtOnceWithTheReason) {
  std::string pattern = ::testing::TempDir() + "tarnwick_file_nodes_XXXXXX";
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const std::string dir = pattern;
  const std::string fifo = dir + "/fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string socketPath = dir + "/socket";
  // A socket's address holds at most 108 bytes and the build tree may lie deeper than that: bind
  // through the folder's descriptor, whose /proc name is short wherever the folder is.
  const int dirFd = ::open(dir.c_str(), O_PATH | O_DIRECTORY);
  ASSERT_GE(dirFd, 0);
  const std::string boundPath = "/proc/self/fd/" + std::to_string(dirFd) + "/socket";
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  ASSERT_LT(boundPath.size(), sizeof addr.sun_path);
  std::memcpy(addr.sun_path, boundPath.data(), boundPath.size());
  ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
  ::close(dirFd);
  const struct {
    std::string path;
    int error;
  } cases[] = {
      {dir, EISDIR},
      {fifo, ENODEV},
      {socketPath, ENXIO},  // the system refuses to open a
                            // socket before we look at it
      {"/dev/zero", ENODEV},
      {"/dev/null", ENODEV},
      {dir + "/missing", ENOENT},
      {fifo + "/below", ENOTDIR},
  };
  for (const auto& c : cases) {
    int error = 0;
    const HFILE f = OpenWithin(
        c.path, [&] { ::close(::open(c.path.c_str(), O_WRONLY | O_NONBLOCK)); }, &error);
    EXPECT_EQ(f, HFILE_ERROR) << c.path;
    EXPECT_EQ(error, c.error) << c.path << ": " << std::strerror(error);
    if (f != HFILE_ERROR) _lclose(f);
  }
  ::close(sock);
  std::filesystem::remove_all(dir);
}

// Root reads every file by its capabilities to pass over permissions; this gives them up, as
// far as the calling process goes. False where the system refuses.
bool GiveUpReadingEveryFile() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
  if (::syscall(SYS_capget, &header, data) != 0) return false;
  data[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
  return ::syscall(SYS_capset, &header, data) == 0;
}

TEST_F(FileTest, UnreadableFileSaysPermission) {
  ASSERT_EQ(::chmod(path_.c_str(), 0), 0);
  // In a child, whose exit status is the open's errno, so that root can try it too.
  constexpr int kCannotTry = 200;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::geteuid() == 0 && !GiveUpReadingEveryFile()) ::_exit(kCannotTry);
    errno = 0;
    const HFILE f = _lopen(path_.c_str(), OF_READ);
    ::_exit(f == HFILE_ERROR ? errno : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == kCannotTry) GTEST_SKIP() << "root here cannot give up reading every file";
  EXPECT_EQ(WEXITSTATUS(status), EACCES) << std::strerror(WEXITSTATUS(status));
}

}  // namespace
