// Where the instance channel lives: every spelling of one display gives one key, the runtime
// directory is used only when it is the user's own and private, and the address follows from
// the session's DISPLAY and XDG_RUNTIME_DIR.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/system/single_instance.h"

namespace {

TEST(DisplayKey, SpellingsOfOneDisplayAgree) {
  const struct {
    const char* display;
    const char* key;
  } cases[] = {
      {":57", ":57"},
      {":57.0", ":57"},
      {":57.3", ":57"},
      {"unix:57", ":57"},
      {"unix:57.0", ":57"},
      {"unix/:57", ":57"},
      {"unix/unix:57.1", ":57"},
      {":057", ":57"},
      {":0", ":0"},
      {"host:1.2", "host:1"},
      {"tcp/host:1", "host:1"},
      {"localhost:10.0", "localhost:10"},
      {"[::1]:3", "[::1]:3"},
      // Not X display names: kept as they are.
      {"wayland-0", "wayland-0"},
      {"", ""},
      {":", ":"},
      {":x", ":x"},
      {":5.x", ":5.x"},
      {"host::0", "host::0"},
      {":12345678901", ":12345678901"},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::DisplayKey(c.display), c.key) << c.display;
}

void MakeFile(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr) << path;
  std::fclose(f);
}

// A scratch parent standing in for /tmp, and directories made in it with chosen modes.
class InstanceDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "tarnwick_instance_dir_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    parent = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(parent, ignored);
  }
  std::string Make(const std::string& name, mode_t mode) {
    const std::string path = parent + "/" + name;
    EXPECT_EQ(::mkdir(path.c_str(), 0700), 0);
    EXPECT_EQ(::chmod(path.c_str(), mode), 0);
    return path;
  }
  std::string Own() const { return parent + "/tarnwick-" + std::to_string(uid); }
  const uid_t uid = ::getuid();
  std::string parent;
};

TEST_F(InstanceDirectoryTest, PrivateRuntimeDirectoryIsUsed) {
  const std::string runtime = Make("runtime", 0700);
  EXPECT_EQ(platform::InstanceDirectory(runtime.c_str(), uid, parent), runtime);
  EXPECT_FALSE(std::filesystem::exists(Own())) << "a fallback was made though none was needed";
}

TEST_F(InstanceDirectoryTest, UnusableRuntimeDirectoryFallsBackToOurOwn) {
  const std::string open = Make("open", 0755);
  const std::string shared = Make("shared", 01777);
  const std::string file = parent + "/file";
  MakeFile(file);
  const std::optional<std::string> cases[] = {
      std::nullopt, std::string(""), std::string("relative/dir"), open, shared, file, parent + "/missing",
  };
  for (const auto& xdg : cases) {
    const std::string got = platform::InstanceDirectory(xdg ? xdg->c_str() : nullptr, uid, parent);
    EXPECT_EQ(got, Own()) << (xdg ? *xdg : "(unset)");
    struct stat st {};
    ASSERT_EQ(::lstat(Own().c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0700u) << "made with a mode others can enter";
  }
}

TEST_F(InstanceDirectoryTest, FallbackIsMadePrivateWhateverTheUmask) {
  const mode_t saved = ::umask(0277);
  const std::string got = platform::InstanceDirectory(nullptr, uid, parent);
  ::umask(saved);
  ASSERT_EQ(got, Own());
  struct stat st {};
  ASSERT_EQ(::stat(got.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0700u);
}

// Someone got to our name in the shared parent first: nothing there is ours to use.
TEST_F(InstanceDirectoryTest, FallbackMadeByOthersIsRefused) {
  const std::string elsewhere = Make("elsewhere", 0700);
  const struct {
    const char* what;
    std::function<void(const std::string&)> make;
  } cases[] = {
      {"a directory others may enter",
       [](const std::string& p) {
         ::mkdir(p.c_str(), 0700);
         ::chmod(p.c_str(), 0755);
       }},
      {"a link to a private directory",
       [&](const std::string& p) { ::symlink(elsewhere.c_str(), p.c_str()); }},
      {"a plain file", [](const std::string& p) { MakeFile(p); }},
  };
  for (const auto& c : cases) {
    c.make(Own());
    EXPECT_EQ(platform::InstanceDirectory(nullptr, uid, parent), "") << c.what;
    std::filesystem::remove_all(Own());
  }
}

TEST_F(InstanceDirectoryTest, DirectoriesOfAnotherUserAreRefused) {
  if (::getuid() != 0) GTEST_SKIP() << "needs root to give a directory to another user";
  constexpr uid_t kNobody = 65534;
  const std::string runtime = Make("runtime", 0700);
  ASSERT_EQ(::chown(runtime.c_str(), kNobody, kNobody), 0);
  EXPECT_EQ(platform::InstanceDirectory(runtime.c_str(), uid, parent), Own())
      << "another user's runtime directory was taken for ours";
  std::filesystem::remove_all(Own());
  ASSERT_EQ(::mkdir(Own().c_str(), 0700), 0);
  ASSERT_EQ(::chown(Own().c_str(), kNobody, kNobody), 0);
  EXPECT_EQ(platform::InstanceDirectory(nullptr, uid, parent), "");
}

// The environment of the session, set for one case and put back.
class SessionEnvironment : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"DISPLAY", "XDG_RUNTIME_DIR"}) {
      const char* value = std::getenv(name);
      saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    // In /tmp, not the test's own folder under the build tree, which may be too deep for a socket.
    std::string pattern = "/tmp/tarnwick_session_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    runtime = pattern;
    ASSERT_EQ(::chmod(runtime.c_str(), 0700), 0);
  }
  void TearDown() override {
    for (const auto& [name, value] : saved) {
      if (value) {
        ::setenv(name, value->c_str(), 1);
      } else {
        ::unsetenv(name);
      }
    }
    std::error_code ignored;
    std::filesystem::remove_all(runtime, ignored);
  }
  std::vector<std::pair<const char*, std::optional<std::string>>> saved;
  std::string runtime;
};

TEST_F(SessionEnvironment, EverySpellingOfTheDisplayGivesOneAddress) {
  ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  ASSERT_LE(runtime.size() + sizeof "/tarnwick-:57", sizeof(sockaddr_un{}.sun_path))
      << "the scratch runtime directory is too deep for a socket's path";
  for (const char* display : {":57", ":57.0", "unix:57"}) {
    ::setenv("DISPLAY", display, 1);
    const platform::InstanceAddress a = platform::SessionInstanceAddress();
    EXPECT_EQ(a.directory, runtime) << display;
    EXPECT_EQ(a.name, "tarnwick-:57") << display;
  }
  ::setenv("DISPLAY", ":58", 1);
  EXPECT_EQ(platform::SessionInstanceAddress().name, "tarnwick-:58") << "another display, another name";
  ::unsetenv("DISPLAY");
  EXPECT_EQ(platform::SessionInstanceAddress().name, "tarnwick");
  ::setenv("DISPLAY", "tcp/some/host:1", 1);
  EXPECT_EQ(platform::SessionInstanceAddress().name.find('/'), std::string::npos);
}

// The socket file's path and its NUL must fit the 108 bytes of a socket address: a runtime
// directory too deep for that gives way to our own directory (made here in `runtime`), as an
// unusable one does, and only when that is too deep as well does the abstract name come.
TEST_F(SessionEnvironment, RuntimeDirectoryTooDeepForASocketGivesWayToOurOwn) {
  ::setenv("DISPLAY", ":57.0", 1);
  const std::string name = "tarnwick-:57";
  const std::string own = runtime + "/tarnwick-" + std::to_string(::getuid());
  const std::string abstract = "tarnwick-" + std::to_string(::getuid()) + "-:57";
  // Directories in `runtime` whose paths are `length` bytes long.
  const auto makeOfLength = [&](std::size_t length) {
    const std::string path = runtime + "/" + std::string(length - runtime.size() - 1, 'd');
    EXPECT_EQ(::mkdir(path.c_str(), 0700), 0) << path;
    return path;
  };
  const std::size_t deepest = sizeof(sockaddr_un{}.sun_path) - 2 - name.size();  // with "/" and NUL
  const std::string fits = makeOfLength(deepest);
  const std::string over = makeOfLength(deepest + 1);
  std::string deep = runtime;
  while (deep.size() < 110) {
    deep += "/deeper";
    ASSERT_EQ(::mkdir(deep.c_str(), 0700), 0);
  }
  const struct {
    std::string xdg;
    std::string parent;  // where our own directory is made
    std::string directory;
    std::string name;
  } cases[] = {
      {fits, runtime, fits, name},
      {over, runtime, own, name},
      {deep, runtime, own, name},
      {deep, deep, "", abstract},
  };
  for (const auto& c : cases) {
    ::setenv("XDG_RUNTIME_DIR", c.xdg.c_str(), 1);
    const platform::InstanceAddress a = platform::SessionInstanceAddress(c.parent);
    EXPECT_EQ(a.directory, c.directory) << c.xdg.size() << " bytes, our own in " << c.parent;
    EXPECT_EQ(a.name, c.name) << c.xdg.size() << " bytes, our own in " << c.parent;
  }
}

}  // namespace
