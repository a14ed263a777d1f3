// Which packed bitmaps the Dib accepts: a table of sound and hostile headers, each judged both by
// the check itself and by a Load of the file, which must then leave the Dib empty.
#include "picture/dib_header.h"

#include <gtest/gtest.h>

#include <functional>

#include "picture/dib.h"
#include "picture/dib_fixture.h"

namespace picture {
namespace {

using fixture::BmpRecipe;

// A sound 3 x 2, 8-bit picture with a full table: 4 bytes a row once padded.
BmpRecipe Sound() {
  BmpRecipe s;
  s.table.assign(256, {1, 2, 3});
  s.bits.assign(8, 7);
  return s;
}

struct HeaderCase {
  const char* name;
  std::function<void(BmpRecipe&)> bend;
  std::size_t cutBytes;  // bytes cut from the end of the built file
  bool accepted;
};

// Sound forms first, then one bent field or length a row; the 3-pixel rows all need padding.
const HeaderCase kCases[] = {
    {"sound_8bit", [](BmpRecipe&) {}, 0, true},
    {"trailing_bytes_allowed", [](BmpRecipe& s) { s.trailing = 100; }, 0, true},
    {"header_108", [](BmpRecipe& s) { s.biSize = 108; }, 0, true},
    {"header_124", [](BmpRecipe& s) { s.biSize = 124; }, 0, true},
    {"one_bit_2_entries",
     [](BmpRecipe& s) {
       s.bitCount = 1;
       s.table.resize(2);
       s.bits.assign(8, 0);
     },
     0, true},
    {"four_bit_16_entries",
     [](BmpRecipe& s) {
       s.bitCount = 4;
       s.table.resize(16);
       s.bits.assign(8, 0);
     },
     0, true},
    {"twenty_four_bit_no_table",
     [](BmpRecipe& s) {
       s.bitCount = 24;
       s.table.clear();
       s.bits.assign(24, 0);
     },
     0, true},
    {"clr_used_20",
     [](BmpRecipe& s) {
       s.clrUsed = 20;
       s.table.resize(20);
     },
     0, true},
    {"clr_used_256", [](BmpRecipe& s) { s.clrUsed = 256; }, 0, true},
    {"largest_side",
     [](BmpRecipe& s) {
       s.width = kMaxSide;
       s.height = 1;
       s.bits.assign(kMaxSide, 0);
     },
     0, true},

    {"row_padding_missing", [](BmpRecipe&) {}, 1, false},
    {"bits_missing", [](BmpRecipe& s) { s.bits.clear(); }, 0, false},
    {"table_short_by_one_entry", [](BmpRecipe& s) { s.table.resize(255); }, 0, false},
    {"packed_shorter_than_header",
     [](BmpRecipe& s) {
       s.table.clear();
       s.bits.clear();
     },
     1, false},
    {"header_124_cut",
     [](BmpRecipe& s) {
       s.biSize = 124;
       s.table.clear();
       s.bits.clear();
     },
     1, false},
    {"header_12_core", [](BmpRecipe& s) { s.biSize = 12; }, 0, false},
    {"header_56", [](BmpRecipe& s) { s.biSize = 56; }, 0, false},
    {"header_0", [](BmpRecipe& s) { s.biSize = 0; }, 0, false},
    {"header_huge", [](BmpRecipe& s) { s.biSize = 0xFFFFFFF0u; }, 0, false},
    {"bits_0", [](BmpRecipe& s) { s.bitCount = 0; }, 0, false},
    {"bits_2", [](BmpRecipe& s) { s.bitCount = 2; }, 0, false},
    {"bits_16",
     [](BmpRecipe& s) {
       s.bitCount = 16;
       s.table.clear();
       s.bits.assign(16, 0);
     },
     0, false},
    {"bits_32",
     [](BmpRecipe& s) {
       s.bitCount = 32;
       s.table.clear();
       s.bits.assign(24, 0);
     },
     0, false},
    {"rle8", [](BmpRecipe& s) { s.compression = 1; }, 0, false},
    {"rle4",
     [](BmpRecipe& s) {
       s.compression = 2;
       s.bitCount = 4;
       s.table.resize(16);
     },
     0, false},
    {"bitfields", [](BmpRecipe& s) { s.compression = 3; }, 0, false},
    {"clr_used_257",
     [](BmpRecipe& s) {
       s.clrUsed = 257;
       s.table.resize(257);
     },
     0, false},
    {"clr_used_65556_wraps_to_20",
     [](BmpRecipe& s) {
       s.clrUsed = 65536 + 20;
       s.table.resize(20);
     },
     0, false},
    {"clr_used_huge", [](BmpRecipe& s) { s.clrUsed = 0xFFFFFFFFu; }, 0, false},
    {"one_bit_3_entries",
     [](BmpRecipe& s) {
       s.bitCount = 1;
       s.clrUsed = 3;
       s.table.resize(3);
       s.bits.assign(8, 0);
     },
     0, false},
    {"four_bit_17_entries",
     [](BmpRecipe& s) {
       s.bitCount = 4;
       s.clrUsed = 17;
       s.table.resize(17);
       s.bits.assign(8, 0);
     },
     0, false},
    {"twenty_four_bit_257_entries",
     [](BmpRecipe& s) {
       s.bitCount = 24;
       s.clrUsed = 257;
       s.table.resize(257);
       s.bits.assign(24, 0);
     },
     0, false},
    {"width_0", [](BmpRecipe& s) { s.width = 0; }, 0, false},
    {"height_0", [](BmpRecipe& s) { s.height = 0; }, 0, false},
    {"width_negative", [](BmpRecipe& s) { s.width = -3; }, 0, false},
    {"height_negative_top_down", [](BmpRecipe& s) { s.height = -2; }, 0, false},
    {"width_too_large",
     [](BmpRecipe& s) {
       s.width = kMaxSide + 1;
       s.height = 1;
       s.bits.assign(kMaxSide + 4, 0);
     },
     0, false},
    {"height_too_large",
     [](BmpRecipe& s) {
       s.width = 1;
       s.height = kMaxSide + 1;
       s.bits.assign(4 * (kMaxSide + 1), 0);
     },
     0, false},
    // The largest sides we take, at 24 bits, promise 48 MB the file does not have.
    {"largest_picture_without_its_bits",
     [](BmpRecipe& s) {
       s.width = s.height = kMaxSide;
       s.bitCount = 24;
       s.table.clear();
     },
     0, false},
    {"width_int_min", [](BmpRecipe& s) { s.width = INT32_MIN; }, 0, false},
};

void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.name; }

class HeaderTable : public testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderTable, CheckAndLoadAgree) {
  const HeaderCase& c = GetParam();
  BmpRecipe recipe = Sound();
  c.bend(recipe);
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
