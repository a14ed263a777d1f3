// Global and local blocks: lock counting, zero fill, large blocks, refusals, the block lookup.
#include "platform/api/memory.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// GlobalUnlock returns nonzero only while locks remain, so its zero covers both the last unlock
// and an unlock too many. Two locks are taken here: the first unlock leaves one, the second none.
TEST(GlobalMemory, LockCountsAndUnlockReportsStillLocked) {
  const HGLOBAL h = GlobalAlloc(GHND, 100);
  ASSERT_NE(h, 0);
  auto* p = static_cast<char*>(GlobalLock(h));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(GlobalLock(h), p) << "the block does not move while locked";
  EXPECT_NE(GlobalUnlock(h), 0) << "one lock left";
  EXPECT_EQ(GlobalUnlock(h), 0) << "now unlocked";
  EXPECT_EQ(GlobalUnlock(h), 0) << "unlocking an unlocked block";
  EXPECT_EQ(GlobalFree(h), 0);
  EXPECT_EQ(GlobalLock(h), nullptr) << "stale handle";
  EXPECT_EQ(GlobalFree(h), h) << "freeing twice fails";
}

TEST(GlobalMemory, ZeroInitAndLargeBlocks) {
  // 65536 and 65537 sit on either side of what a 16-bit size could express; with size 1 the first
  // byte is also the last.
  for (DWORD size : {DWORD{1}, DWORD{65536}, DWORD{65537}, DWORD{600000}}) {
    const HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    ASSERT_NE(h, 0) << size;
    EXPECT_EQ(GlobalSize(h), size);
    auto* p = static_cast<unsigned char*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    // One flag for the whole scan gives a single failure per block instead of one for each wrong
    // byte.
    bool allZero = true;
    for (DWORD i = 0; i < size; ++i) allZero = allZero && p[i] == 0;
    EXPECT_TRUE(allZero) << size;
    // This write has to follow the zero scan, which would otherwise find 0xAB in the last byte.
    p[size - 1] = 0xAB;  // the whole size is writable (the sanitizer build checks this)
    EXPECT_EQ(platform::BytesAvailableAt(p), size);
    // The count runs from the given address to the block's end, so a block of 65537 gives 65537,
    // then 1, then 0.
    EXPECT_EQ(platform::BytesAvailableAt(p + size - 1), 1u);
    EXPECT_EQ(platform::BytesAvailableAt(p + size), 0u) << "one past the end";
    GlobalUnlock(h);
    EXPECT_EQ(GlobalFree(h), 0);
    // After the free, p serves only as an address to look up and is not dereferenced.
    EXPECT_EQ(platform::BytesAvailableAt(p), 0u) << "freed";
  }
}

TEST(GlobalMemory, ImpossibleAllocationReturnsZero) {
  EXPECT_EQ(GlobalAlloc(GHND, 0xFFFFFFFFu), 0);
  EXPECT_EQ(GlobalLock(0), nullptr);
  EXPECT_EQ(GlobalLock(0x1234), nullptr);
  EXPECT_EQ(GlobalSize(0x1234), 0u);
}

TEST(LocalMemory, ZeroFilledAndNotAGlobalHandle) {
  const HLOCAL h = LocalAlloc(LMEM_ZEROINIT, 40);
  ASSERT_NE(h, 0);
  EXPECT_EQ(GlobalLock(h), nullptr) << "a local handle is not a global one";
  auto* p = static_cast<unsigned char*>(LocalLock(h));
  ASSERT_NE(p, nullptr);
  // The OR is zero only when both the first and the last of the 40 bytes are zero.
  EXPECT_EQ(p[0] | p[39], 0);
  EXPECT_EQ(platform::BytesAvailableAt(p + 10), 30u);
  EXPECT_EQ(LocalUnlock(h), 0);
  EXPECT_EQ(LocalFree(h), 0);
  EXPECT_EQ(LocalFree(h), h);
}

TEST(Memory, PointersOutsideOurBlocksHaveNothingAvailable) {
  int onStack = 0;
  // A live, readable address still gives 0, because the lookup goes by allocated blocks, not by
  // readability.
  EXPECT_EQ(platform::BytesAvailableAt(&onStack), 0u);
  EXPECT_EQ(platform::BytesAvailableAt(nullptr), 0u);
}

}  // namespace
