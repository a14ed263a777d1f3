// Handle ids: kind, slot and generation checks.
#include "platform/system/handle_table.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using platform::HandleKind;
using platform::HandleTable;

TEST(HandleTable, StaleBogusAndForeignHandlesAreRefused) {
  HandleTable<int, HandleKind::Pen> pens;
  HandleTable<int, HandleKind::Font> fonts;
  const auto pen = pens.Add(7);
  ASSERT_NE(pen, 0);
  ASSERT_NE(pens.Find(pen), nullptr);
  EXPECT_EQ(*pens.Find(pen), 7);
  EXPECT_EQ(fonts.Find(pen), nullptr) << "a pen id is not a font";
  EXPECT_EQ(pens.Find(0), nullptr);
  // Bit 6 is the lowest generation bit. The first handle of a slot has generation 1, so the flip
  // makes it 0 while kind and slot still match.
  EXPECT_EQ(pens.Find(static_cast<std::uint16_t>(pen ^ (1 << 6))), nullptr) << "wrong generation";
  // The first pen sits in slot 0, so adding 1 names slot 1, which holds no value.
  EXPECT_EQ(pens.Find(static_cast<std::uint16_t>(pen + 1)), nullptr) << "empty slot";
  EXPECT_TRUE(pens.Remove(pen));
  EXPECT_EQ(pens.Find(pen), nullptr) << "stale";
  EXPECT_FALSE(pens.Remove(pen));
}

TEST(HandleTable, ReusedSlotGetsNewIdAndFullTableGivesZero) {
  HandleTable<int, HandleKind::Global> table;
  std::set<std::uint16_t> seen;
  for (int i = 0; i < platform::kHandleSlots; ++i) {
    const auto h = table.Add(i);
    ASSERT_NE(h, 0);
    EXPECT_TRUE(seen.insert(h).second);
  }
  EXPECT_EQ(table.Add(99), 0) << "no free slot";
  // All handles here share kind and generation 1, so the smallest is slot 0: 8192 + 64 = 8256. Its
  // successor has generation 2, 8320.
  const auto first = *seen.begin();
  ASSERT_TRUE(table.Remove(first));
  const auto again = table.Add(5);
  ASSERT_NE(again, 0);
  EXPECT_NE(again, first) << "same slot, next generation";
  EXPECT_EQ(table.Find(first), nullptr);
  EXPECT_EQ(*table.Find(again), 5);
}

TEST(HandleTable, GenerationsWrapWithoutEverGivingZero) {
  // Window's tag is 0, so a generation wrapping to 0 in slot 0 would encode as handle 0.
  HandleTable<int, HandleKind::Window> table;
  // Round-robin gives each of the 64 slots 381 adds, three full turns through generations 1 to
  // 127.
  for (int i = 0; i < 3 * platform::kHandleSlots * platform::kHandleGenerations; ++i) {
    const auto h = table.Add(i);
    ASSERT_NE(h, 0);
    ASSERT_TRUE(table.Remove(h));
  }
}

}  // namespace
