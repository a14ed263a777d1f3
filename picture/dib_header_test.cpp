// Which packed bitmaps the Dib accepts: a table of sound and hostile headers, each judged both by
// the check itself and by a Load of the file, which must then leave the Dib empty.
#include "picture/dib_header.h"

#include <gtest/gtest.h>

#include "picture/dib.h"
#include "picture/dib_fixture.h"

namespace picture {
namespace {

using fixture::BmpRecipe;

// A row: the sound picture, BmpRecipe's 3 x 2 at 8 bits, with the header fields `bend` names
// changed, `entries` colour-table entries (a full table unless it says) and `bitBytes` bytes of
// bits (two rows of 3 pixels padded to 4 bytes unless it says), and `cutBytes` cut from the end.
struct HeaderCase {
  const char* name;
  bool accepted;
  BmpRecipe bend{};
  std::size_t entries = 256;
  std::size_t bitBytes = 8;
  std::size_t cutBytes = 0;
};

// Sound forms first, then one bent field or length a row; the 3-pixel rows all need padding.
const HeaderCase kCases[] = {
    {"sound_8bit", true},
    {"trailing_bytes_allowed", true, {.trailing = 100}},
    {"header_108", true, {.biSize = 108}},
    {"header_124", true, {.biSize = 124}},
    {"one_bit_2_entries", true, {.bitCount = 1}, 2},
    {"four_bit_16_entries", true, {.bitCount = 4}, 16},
    {"twenty_four_bit_no_table", true, {.bitCount = 24}, 0, 24},
    {"clr_used_20", true, {.clrUsed = 20}, 20},
    {"clr_used_256", true, {.clrUsed = 256}},
    {"largest_side", true, {.width = kMaxSide, .height = 1}, 256, kMaxSide},

    {"row_padding_missing", false, {}, 256, 8, 1},
    {"bits_missing", false, {}, 256, 0},
    {"table_short_by_one_entry", false, {}, 255},
    {"packed_shorter_than_header", false, {}, 0, 0, 1},
    {"header_124_cut", false, {.biSize = 124}, 0, 0, 1},
    {"header_12_core", false, {.biSize = 12}},
    {"header_56", false, {.biSize = 56}},
    {"header_0", false, {.biSize = 0}},
    {"header_huge", false, {.biSize = 0xFFFFFFF0u}},
    {"bits_0", false, {.bitCount = 0}},
    {"bits_2", false, {.bitCount = 2}},
    {"bits_16", false, {.bitCount = 16}, 0, 16},
    {"bits_32", false, {.bitCount = 32}, 0, 24},
    {"rle8", false, {.compression = 1}},
    {"rle4", false, {.bitCount = 4, .compression = 2}, 16},
    {"bitfields", false, {.compression = 3}},
    {"clr_used_257", false, {.clrUsed = 257}, 257},
    {"clr_used_65556_wraps_to_20", false, {.clrUsed = 65536 + 20}, 20},
    {"clr_used_huge", false, {.clrUsed = 0xFFFFFFFFu}},
    {"one_bit_3_entries", false, {.bitCount = 1, .clrUsed = 3}, 3},
    {"four_bit_17_entries", false, {.bitCount = 4, .clrUsed = 17}, 17},
    {"twenty_four_bit_257_entries", false, {.bitCount = 24, .clrUsed = 257}, 257, 24},
    {"width_0", false, {.width = 0}},
    {"height_0", false, {.height = 0}},
    {"width_negative", false, {.width = -3}},
    {"height_negative_top_down", false, {.height = -2}},
    {"width_too_large", false, {.width = kMaxSide + 1, .height = 1}, 256, kMaxSide + 4},
    {"height_too_large", false, {.width = 1, .height = kMaxSide + 1}, 256, 4 * (kMaxSide + 1)},
    // The largest sides we take, at 24 bits, promise 48 MB the file does not have.
    {"largest_picture_without_its_bits", false, {.width = kMaxSide, .height = kMaxSide, .bitCount = 24}, 0},
    {"width_int_min", false, {.width = INT32_MIN}},
};

void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.name; }

class HeaderTable : public testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderTable, CheckAndLoadAgree) {
  const HeaderCase& c = GetParam();
  BmpRecipe recipe = c.bend;
  // What the table and the pixels hold does not matter to the check, only how much there is.
  recipe.table.assign(c.entries, {1, 2, 3});
  recipe.bits.assign(c.bitBytes, 7);
  std::vector<std::uint8_t> bytes = fixture::Build(recipe);
  ASSERT_GT(bytes.size(), c.cutBytes);
  bytes.resize(bytes.size() - c.cutBytes);

  EXPECT_EQ(IsPackedDibSound(bytes.data() + 14, static_cast<std::uint32_t>(bytes.size() - 14)), c.accepted);
  fixture::TempFile file(c.name, bytes);
  Dib dib;
  EXPECT_EQ(dib.Load(file.path()), c.accepted ? 1 : 0);
  EXPECT_EQ(dib.hMem != 0, c.accepted);
  EXPECT_EQ(dib.lpData, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Dib, HeaderTable, testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(DibHeader, TooShortForAHeaderIsRefusedWithoutReading) {
  const BYTE zeros[40] = {};
  EXPECT_FALSE(IsPackedDibSound(nullptr, 1000));
  EXPECT_FALSE(IsPackedDibSound(zeros, 39));
}

}  // namespace
}  // namespace picture
