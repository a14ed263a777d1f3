// Module path and the tick count, real and virtual.
#include "platform/api/process.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>

namespace {

TEST(ModuleFileName, FullPathOfTheTestProgramAndTruncation) {
  char buf[PATH_MAX] = {};
  // The size parameter is a signed 16-bit number, so the cap keeps a larger buffer's size from
  // turning negative, which would return 0.
  const auto n =
      GetModuleFileName(0, buf, static_cast<std::int16_t>(sizeof buf > 32767 ? 32767 : sizeof buf));
  ASSERT_GT(n, 0);
  EXPECT_EQ(static_cast<std::size_t>(n), std::strlen(buf));
  EXPECT_EQ(buf[0], '/');
  EXPECT_NE(std::string(buf).find("platform_system_test"), std::string::npos) << buf;
  // The x filler means the terminator must come from the call: five bytes take four characters and
  // a NUL.
  char small[5] = {'x', 'x', 'x', 'x', 'x'};
  EXPECT_EQ(GetModuleFileName(0, small, 5), 4);
  EXPECT_EQ(std::string(small), std::string(buf, 4));
  EXPECT_EQ(GetModuleFileName(0, small, 0), 0);
}

TEST(TickCount, VirtualClockIsSetAdvancedAndWraps) {
  platform::UseVirtualClock(0xFFFFFFF0u);
  EXPECT_TRUE(platform::UsingVirtualClock());
  EXPECT_EQ(GetTickCount(), 0xFFFFFFF0u);
  // 0xFFFFFFF0 + 0x20 is 0x100000010, of which 32 bits keep 0x10.
  platform::AdvanceVirtualClock(0x20);
  EXPECT_EQ(GetTickCount(), 0x10u) << "wraps at 2^32";
  // The clock state is shared by the whole process, so later tests need the real clock back.
  platform::UseRealClock();
  EXPECT_FALSE(platform::UsingVirtualClock());
}

TEST(TickCount, RealClockCountsMilliseconds) {
  const DWORD a = GetTickCount();
  ::usleep(30000);
  // Unsigned subtraction stays right even if the counter wraps between the two readings.
  const DWORD elapsed = GetTickCount() - a;
  EXPECT_GE(elapsed, 29u);
  EXPECT_LT(elapsed, 5000u);
}

}  // namespace
