// Files: open, read, seek from each origin, close, and the failures.
#include "platform/api/file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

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

}  // namespace
