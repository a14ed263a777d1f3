// The icon the program shows: the committed 48 x 48 PNG, carried inside the program, which reads as
// a solid tile with clear corners.
#include "app/program_icon.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "tests/support/read_file.h"

namespace app {
namespace {

TEST(ProgramIcon, IsTheCommittedFile) {
  const std::vector<std::uint8_t> committed = test_support::ReadFileBytes(TARNWICK_ICON_PNG);
  ASSERT_FALSE(committed.empty()) << "missing " << TARNWICK_ICON_PNG;
  const std::span<const std::uint8_t> inside = ProgramIconPng();
  ASSERT_EQ(inside.size(), committed.size());
  EXPECT_TRUE(std::equal(inside.begin(), inside.end(), committed.begin(),
                         [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); }));
}

TEST(ProgramIcon, ReadsAsASolidTileWithClearCorners) {
  const std::optional<platform::Icon> icon = ProgramIcon();
  ASSERT_TRUE(icon);
  ASSERT_TRUE(icon->Valid());
  ASSERT_EQ(icon->colours.width, 48);
  ASSERT_EQ(icon->colours.height, 48);
  auto opacity = [&](int x, int y) { return icon->opacity[static_cast<std::size_t>(y) * 48 + x]; };
  for (const auto& [x, y] : {std::pair{0, 0}, {47, 0}, {0, 47}, {47, 47}}) EXPECT_EQ(opacity(x, y), 0);
  EXPECT_EQ(opacity(24, 24), 255);
  EXPECT_EQ(opacity(24, 3), 255);
}

}  // namespace
}  // namespace app
