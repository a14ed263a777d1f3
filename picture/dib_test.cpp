// The Dib's life over the platform's memory and files: each bit depth loaded, counted and painted
// one-to-one, the file header ignored, missing and short files, a second Load, the lock, the
// palette record, and the program's own BKGND.BMP. Refused headers are dib_header_test.cpp's;
// rectangles and the device context's state after Paint are dib_paint_test.cpp's.
#include "picture/dib.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "picture/dib_fixture.h"
#include "picture/palette_record.h"
#include "platform/api/lines.h"
#include "platform/api/memory.h"
#include "tests/support/read_file.h"

namespace picture {
namespace {

using fixture::BmpRecipe;
using fixture::Colour;
using Rows = std::vector<std::vector<std::uint32_t>>;

using fixture::Canvas;
using fixture::Entry;
using fixture::PixelOf;

struct DepthCase {
  const char* name;
  std::uint16_t bitCount;
  std::uint32_t clrUsed;
  int tableEntries;  // written to the file, and what NumColors must say
  Rows topDown;      // indices, or 0xRRGGBB at 24 bits; 3 x 2
};

const DepthCase kDepths[] = {
    {"one_bit", 1, 0, 2, {{1, 0, 1}, {0, 1, 1}}},
    {"four_bit", 4, 0, 16, {{1, 15, 7}, {8, 0, 3}}},
    {"eight_bit", 8, 0, 256, {{1, 200, 255}, {17, 0, 128}}},
    {"eight_bit_clr_used_20", 8, 20, 20, {{19, 0, 7}, {3, 12, 18}}},
    {"twenty_four_bit", 24, 0, 0, {{0x102030, 0xA0B0C0, 0xFFFFFF}, {0x000001, 0x7F7F7F, 0x123456}}},
};

void PrintTo(const DepthCase& c, std::ostream* os) { *os << c.name; }

BmpRecipe RecipeFor(const DepthCase& c) {
  BmpRecipe s;
  s.bitCount = c.bitCount;
  s.clrUsed = c.clrUsed;
  for (int i = 0; i < c.tableEntries; ++i) s.table.push_back(Entry(i));
  s.bits = fixture::PackRows(3, c.bitCount, c.topDown);
  return s;
}

std::uint32_t Expected(const DepthCase& c, int x, int y) {
  const std::uint32_t v = c.topDown[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
  return c.bitCount == 24 ? v : PixelOf(Entry(static_cast<int>(v)));
}

class DepthTable : public testing::TestWithParam<DepthCase> {};

TEST_P(DepthTable, LoadsCountsAndPaintsOneToOne) {
  const DepthCase& c = GetParam();
  const std::vector<std::uint8_t> bytes = fixture::Build(RecipeFor(c));
  fixture::TempFile file(c.name, bytes);
  Dib dib;
  ASSERT_EQ(dib.Load(file.path()), 1);
  ASSERT_NE(dib.hMem, 0);
  EXPECT_EQ(dib.lpData, nullptr) << "a loaded picture is left unlocked";
  EXPECT_EQ(GlobalSize(dib.hMem), bytes.size() - 14);

  ASSERT_EQ(dib.Lock(), 1);
  EXPECT_EQ(dib.NumColors(), c.tableEntries);
  EXPECT_EQ(std::memcmp(dib.lpData, bytes.data() + 14, bytes.size() - 14), 0);
  EXPECT_EQ(dib.Unlock(), 1);

  Canvas canvas(5, 4);
  EXPECT_NE(dib.Paint(canvas.dc), 0);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 5; ++x) {
      const std::uint32_t want = (x < 3 && y < 2) ? Expected(c, x, y) : 0xFFFFFF;
      EXPECT_EQ(canvas.surface->At(x, y), want) << "(" << x << "," << y << ")";
    }
  }
  EXPECT_EQ(dib.lpData, nullptr);
}

TEST_P(DepthTable, PaletteRecordCarriesTheTableAndNothingBeyond) {
  const DepthCase& c = GetParam();
  const std::vector<std::uint8_t> bytes = fixture::Build(RecipeFor(c));
  const auto n = static_cast<std::int16_t>(c.tableEntries);
  // A canary after the record catches a write past its end.
  std::vector<BYTE> record(PaletteRecordBytes(n) + 16, 0xEE);
  FillPaletteRecord(bytes.data() + 14, 40, n, record.data());
  EXPECT_EQ(record[0] | record[1] << 8, 0x300);  // palVersion
  EXPECT_EQ(record[2] | record[3] << 8, n);      // palNumEntries
  for (int i = 0; i < n; ++i) {
    const Colour e = Entry(i);
    EXPECT_EQ(record[4 + 4 * i + 0], e.r) << i;
    EXPECT_EQ(record[4 + 4 * i + 1], e.g) << i;
    EXPECT_EQ(record[4 + 4 * i + 2], e.b) << i;
    EXPECT_EQ(record[4 + 4 * i + 3], 0) << i;
  }
  for (std::size_t i = PaletteRecordBytes(n); i < record.size(); ++i) EXPECT_EQ(record[i], 0xEE) << i;
}

TEST_P(DepthTable, CreatePaletteLeavesThePictureLoadedAndUnlocked) {
  const DepthCase& c = GetParam();
  fixture::TempFile file(c.name, fixture::Build(RecipeFor(c)));
  Dib dib;
  ASSERT_EQ(dib.Load(file.path()), 1);
  const HPALETTE palette = dib.CreatePalette();
  if (c.tableEntries > 0) {
    EXPECT_NE(palette, 0);
  }
  EXPECT_NE(dib.hMem, 0);
  EXPECT_EQ(dib.lpData, nullptr);
  if (palette != 0) {
    EXPECT_TRUE(DeleteObject(palette));
  }
}

INSTANTIATE_TEST_SUITE_P(Dib, DepthTable, testing::ValuesIn(kDepths),
                         [](const auto& test) { return std::string(test.param.name); });

const DepthCase& EightBit() { return kDepths[2]; }

TEST(Dib, FileHeaderLettersAreNotExamined) {
  BmpRecipe recipe = RecipeFor(EightBit());
  recipe.letters[0] = 'X';
  recipe.letters[1] = '!';
  fixture::TempFile file("letters", fixture::Build(recipe));
  Dib dib;
  ASSERT_EQ(dib.Load(file.path()), 1);
  Canvas canvas(3, 2);
  dib.Paint(canvas.dc);
  EXPECT_EQ(canvas.surface->At(1, 0), Expected(EightBit(), 1, 0));
  EXPECT_EQ(canvas.surface->At(2, 1), Expected(EightBit(), 2, 1));
}

// bfOffBits points past an 8-byte gap, but the bits are taken right after the colour table: the
// gap's bytes (index 0x5A) fill both 4-byte rows.
TEST(Dib, BitsFollowTheColourTableWhateverTheOffsetSays) {
  BmpRecipe recipe = RecipeFor(EightBit());
  recipe.offBitsExtra = 8;
  recipe.gap = 8;
  fixture::TempFile file("gap", fixture::Build(recipe));
  Dib dib;
  ASSERT_EQ(dib.Load(file.path()), 1);
  Canvas canvas(3, 2);
  dib.Paint(canvas.dc);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(canvas.surface->At(x, y), PixelOf(Entry(0x5A))) << x << "," << y;
}

TEST(Dib, MissingAndShortFilesLeaveItEmpty) {
  const std::vector<std::uint8_t> whole = fixture::Build(RecipeFor(EightBit()));
  for (std::size_t length :
       {std::size_t{0}, std::size_t{13}, std::size_t{14}, std::size_t{15}, std::size_t{53}}) {
    fixture::TempFile file(
        "short" + std::to_string(length),
        std::vector<std::uint8_t>(whole.begin(), whole.begin() + static_cast<long>(length)));
    Dib dib;
    EXPECT_EQ(dib.Load(file.path()), 0) << length;
    EXPECT_EQ(dib.hMem, 0) << length;
    EXPECT_EQ(dib.lpData, nullptr) << length;
  }
  Dib dib;
  EXPECT_EQ(dib.Load((testing::TempDir() + "tarnwick_dib_no_such_file.bmp").c_str()), 0);
  EXPECT_EQ(dib.hMem, 0);
}

// The reason a load could not open its file is kept from that one open; a file that opened
// and then proved no picture leaves none.
TEST(Dib, LoadKeepsWhyItsFileWouldNotOpen) {
  fixture::TempFile good("reason_good", fixture::Build(RecipeFor(EightBit())));
  fixture::TempFile bad("reason_bad", std::vector<std::uint8_t>(14, 'B'));
  const test_support::ScratchFolder scratch;
  const std::string fifo = scratch + "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    std::string path;
    std::int16_t loaded;
    int openError;
  } cases[] = {
      {good.path(), 1, 0},
      {bad.path(), 0, 0},
      {scratch + "no_such_file.bmp", 0, ENOENT},
      {fifo, 0, ENODEV},  // returns at once: nobody will ever write into it
      {"/dev/zero", 0, ENODEV},
      {testing::TempDir(), 0, EISDIR},
  };
  Dib dib;
  for (const auto& c : cases) {
    EXPECT_EQ(dib.Load(c.path.c_str()), c.loaded) << c.path;
    EXPECT_EQ(dib.openError, c.openError) << c.path;
  }
}

TEST(Dib, FailedLoadReleasesThePictureHeldBefore) {
  fixture::TempFile good("before_fail", fixture::Build(RecipeFor(EightBit())));
  fixture::TempFile bad("fail", std::vector<std::uint8_t>(14, 'B'));
  Dib dib;
  ASSERT_EQ(dib.Load(good.path()), 1);
  const HGLOBAL first = dib.hMem;
  EXPECT_EQ(dib.Load(bad.path()), 0);
  EXPECT_EQ(dib.hMem, 0);
  EXPECT_EQ(GlobalSize(first), 0u) << "the first block is released";
}

TEST(Dib, SecondLoadReleasesTheFirstPicture) {
  fixture::TempFile a("first", fixture::Build(RecipeFor(kDepths[0])));
  fixture::TempFile b("second", fixture::Build(RecipeFor(kDepths[4])));
  Dib dib;
  ASSERT_EQ(dib.Load(a.path()), 1);
  const HGLOBAL first = dib.hMem;
  ASSERT_EQ(dib.Load(b.path()), 1);
  if (dib.hMem != first) {
    EXPECT_EQ(GlobalSize(first), 0u) << "the first block is released";
  }
  ASSERT_EQ(dib.Lock(), 1);
  EXPECT_EQ(dib.NumColors(), 0) << "the second picture, 24-bit, is the one held";
  dib.Unlock();
}

TEST(Dib, OneUnlockEndsTwoLocks) {
  fixture::TempFile file("lock", fixture::Build(RecipeFor(EightBit())));
  Dib dib;
  ASSERT_EQ(dib.Load(file.path()), 1);
  ASSERT_EQ(dib.Lock(), 1);
  BYTE* const first = dib.lpData;
  ASSERT_EQ(dib.Lock(), 1);
  EXPECT_EQ(dib.lpData, first);
  EXPECT_EQ(dib.Unlock(), 1);
  EXPECT_EQ(dib.lpData, nullptr);
  // Had the second Lock counted, the block would still be locked once: a fresh lock and unlock
  // would then leave it locked and GlobalUnlock would say so.
  ASSERT_NE(GlobalLock(dib.hMem), nullptr);
  EXPECT_EQ(GlobalUnlock(dib.hMem), 0);
}

TEST(Dib, EmptyDibRefusesEverythingHarmlessly) {
  Dib dib;
  EXPECT_EQ(dib.Lock(), 0);
  EXPECT_EQ(dib.Unlock(), 1);
  EXPECT_EQ(dib.Free(), 0);
  EXPECT_EQ(dib.NumColors(), 0);
  EXPECT_EQ(dib.CreatePalette(), 0);
  Canvas canvas(2, 2);
  EXPECT_EQ(dib.Paint(canvas.dc), 0);
  EXPECT_EQ(canvas.surface->At(0, 0), 0xFFFFFFu);
}

TEST(Dib, FreeReleasesOnceAndEmpties) {
  fixture::TempFile file("free", fixture::Build(RecipeFor(EightBit())));
  Dib dib;
  ASSERT_EQ(dib.Load(file.path()), 1);
  const HGLOBAL block = dib.hMem;
  ASSERT_EQ(dib.Lock(), 1);
  EXPECT_EQ(dib.Free(), 1);
  EXPECT_EQ(dib.hMem, 0);
  EXPECT_EQ(dib.lpData, nullptr);
  EXPECT_EQ(GlobalSize(block), 0u);
  EXPECT_EQ(dib.Free(), 0);
}

TEST(Dib, DestructionReleasesTheBlock) {
  fixture::TempFile file("destroy", fixture::Build(RecipeFor(EightBit())));
  HGLOBAL block = 0;
  {
    Dib dib;
    ASSERT_EQ(dib.Load(file.path()), 1);
    block = dib.hMem;
    ASSERT_NE(GlobalSize(block), 0u);
  }
  EXPECT_EQ(GlobalSize(block), 0u);
}

TEST(Dib, BackgroundDibStartsEmpty) {
  EXPECT_EQ(backgroundDib.hMem, 0);
  EXPECT_EQ(backgroundDib.lpData, nullptr);
}

// The shipped picture: 8 bits, its 256-entry table made a palette, and every pixel painted as its
// index in the file says. Its sides are read from its header: that they are the main window's is
// the background generator's test.
TEST(Dib, ShippedBackgroundLoadsAndPaintsAsItsBytesSay) {
  const std::vector<std::uint8_t> file = test_support::ReadFileBytes(TARNWICK_BACKGROUND_BMP);
  ASSERT_GT(file.size(), 14u + 40 + 1024);
  // A little-endian 32-bit field of the file.
  const auto field = [&](std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 4; i-- > 0;) v = v << 8 | file[at + i];
    return static_cast<int>(v);
  };
  const int width = field(14 + 4), height = field(14 + 8);
  const std::size_t table = 14 + 40, bits = table + 1024, row = fixture::RowBytes(width, 8);
  ASSERT_GE(file.size(), bits + row * static_cast<std::size_t>(height));
  ASSERT_EQ(backgroundDib.Load(TARNWICK_BACKGROUND_BMP), 1);
  ASSERT_EQ(backgroundDib.Lock(), 1);
  EXPECT_EQ(backgroundDib.NumColors(), 256);
  backgroundDib.Unlock();
  const HPALETTE palette = backgroundDib.CreatePalette();
  EXPECT_NE(palette, 0);

  // A canvas a little larger than the picture, so that painting past it would show.
  Canvas canvas(width + 8, height + 9);
  EXPECT_NE(backgroundDib.Paint(canvas.dc, nullptr, nullptr, palette), 0);
  int wrong = 0;
  for (int y = 0; y < canvas.surface->height; ++y) {
    for (int x = 0; x < canvas.surface->width; ++x) {
      std::uint32_t want = 0xFFFFFF;
      if (x < width && y < height) {
        const std::size_t at =
            table +
            4 * file[bits + static_cast<std::size_t>(height - 1 - y) * row + static_cast<std::size_t>(x)];
        want = platform::Pixel(file[at + 2], file[at + 1], file[at]);
      }
      wrong += canvas.surface->At(x, y) != want;
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(backgroundDib.Free(), 1);
  EXPECT_TRUE(DeleteObject(palette));
}

}  // namespace
}  // namespace picture
