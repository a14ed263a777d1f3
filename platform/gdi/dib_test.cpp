// Pictures: each bit depth drawn one-to-one and stretched, source rectangles counted from the
// bottom row, partial scan lines, clipping, hostile headers refused, palettes and the stretch mode.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/api/lines.h"
#include "platform/api/memory.h"
#include "platform/api/picture.h"
#include "platform/gdi/test_dib.h"
#include "platform/gdi/test_surface.h"

namespace {

using platform::testing::kWhite;
using platform::testing::PackedDib;
using platform::testing::SurfaceFixture;

// The odd width makes rows end inside a byte at 1 and 4 bits and need padding at 8 and 24 bits (15
// bytes become 16). Width and height differ, so swapped axes would show.
constexpr int kW = 5, kH = 3;

// One test picture of kW x kH pixels together with the answer expected for each of them.
struct Depth {
  int bitCount;
  std::vector<std::uint32_t> colours;  // 0xRRGGBB
  std::vector<std::uint32_t> pixels;   // top-down indices (or colours at 24 bits)
  // Takes top-down coordinates, as the surface does, although the bitmap's rows are counted from
  // the bottom. At 24 bits the pixel is the colour itself and the table is empty, so it must not
  // be looked up.
  std::uint32_t Expected(int x, int y) const {
    const std::uint32_t v = pixels[static_cast<std::size_t>(y) * kW + x];
    return bitCount == 24 ? v : colours[v];
  }
};

// Red rises while green falls, so each entry is distinct and swapped channels would be noticed.
// The blue value wraps at a byte: entry 40 gives 280, stored as 24.
std::vector<std::uint32_t> Ramp(int n) {
  std::vector<std::uint32_t> c;
  for (int i = 0; i < n; ++i)
    c.push_back(platform::Pixel(static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i * 7)));
  return c;
}

// The order matters: the EachDepth parameters 0 to 3 are positions in this list, and other tests
// take entry 3 as the 24-bit picture. The indexed pictures use the last entry of their table too
// (1, 15 and 255).
std::vector<Depth> Depths() {
  return {
      {1, {0xFF0000, 0x0000FF}, {0, 1, 1, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1, 1, 1}},
      {4, Ramp(16), {0, 1, 2, 3, 15, 4, 5, 6, 7, 14, 8, 9, 10, 11, 13}},
      {8, Ramp(256), {0, 17, 34, 51, 255, 68, 85, 102, 119, 200, 136, 153, 170, 187, 1}},
      {24,
       {},
       {0x010203, 0xFF0000, 0x00FF00, 0x0000FF, 0x808080, 0x102030, 0x405060, 0x708090, 0xA0B0C0, 0xD0E0F0,
        0x000000, 0x111111, 0x222222, 0x333333, 0x444444}},
  };
}

class EachDepth : public ::testing::TestWithParam<int> {
 protected:
  Depth depth = Depths()[static_cast<std::size_t>(GetParam())];
  // Built from depth, so it has to stay declared after it: members are initialised in order of
  // declaration.
  PackedDib dib{kW, kH, depth.bitCount, depth.colours, depth.pixels};
};

// The result is the number of scan lines supplied, here 3. The loop covers the whole surface, so a
// pixel drawn outside the 5 x 3 area at (2, 1) fails as well as a wrong colour inside it.
TEST_P(EachDepth, OneToOneDrawsEveryPixelFromTheTable) {
  SurfaceFixture f(12, 8);
  EXPECT_EQ(SetDIBitsToDevice(f.dc, 2, 1, kW, kH, 0, 0, 0, kH, dib.Bits(), dib.Info(), DIB_RGB_COLORS), kH);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 12; ++x) {
      const bool inside = x >= 2 && x < 2 + kW && y >= 1 && y < 1 + kH;
      ASSERT_EQ(f.At(x, y), inside ? depth.Expected(x - 2, y - 1) : kWhite) << x << "," << y;
    }
}

// At twice the size, destination pixel x comes from source column x * 5 / 10, which is x / 2, and
// rows follow the same rule. The two last checks look just outside the 10 x 6 block, at its upper
// left corner and past its right edge.
TEST_P(EachDepth, StretchedTwiceRepeatsEachPixelAsABlock) {
  SurfaceFixture f(12, 8);
  SetStretchBltMode(f.dc, COLORONCOLOR);
  EXPECT_NE(StretchDIBits(f.dc, 1, 1, 2 * kW, 2 * kH, 0, 0, kW, kH, dib.Bits(), dib.Info(), DIB_RGB_COLORS,
                          SRCCOPY),
            0);
  for (int y = 0; y < 2 * kH; ++y)
    for (int x = 0; x < 2 * kW; ++x)
      ASSERT_EQ(f.At(1 + x, 1 + y), depth.Expected(x / 2, y / 2)) << x << "," << y;
  EXPECT_EQ(f.At(0, 0), kWhite);
  EXPECT_EQ(f.At(1 + 2 * kW, 1), kWhite);
}

// Five columns shrink to two and three rows to one. Pixels are picked, not blended: columns 0 and
// 2 of the top row survive, and nothing else is drawn.
TEST_P(EachDepth, ShrunkKeepsWholeRowsAndColumns) {
  SurfaceFixture f(12, 8);
  StretchDIBits(f.dc, 0, 0, 2, 1, 0, 0, kW, kH, dib.Bits(), dib.Info(), DIB_RGB_COLORS, SRCCOPY);
  EXPECT_EQ(f.At(0, 0), depth.Expected(0, 0));
  EXPECT_EQ(f.At(1, 0), depth.Expected(2, 0)) << "column 1 * 5 / 2";
  EXPECT_EQ(f.Inked().size(), 2u);
}

// Names each case by its bit depth, such as 24bit, so a failure shows the depth and not just a
// position in the list.
INSTANTIATE_TEST_SUITE_P(Bits, EachDepth, ::testing::Values(0, 1, 2, 3), [](const auto& test) {
  return std::to_string(Depths()[static_cast<std::size_t>(test.param)].bitCount) + "bit";
});

TEST(Dib, SourceRectangleIsCountedFromTheBottomRow) {
  const Depth d = Depths()[3];
  PackedDib dib(kW, kH, 24, {}, d.pixels);
  SurfaceFixture f(12, 8);
  // The picture's top two rows (top-down 0 and 1) are rows 1 and 2 from the bottom: ySrc = 3 - 2.
  SetDIBitsToDevice(f.dc, 0, 0, 2, 2, 1, 1, 0, kH, dib.Bits(), dib.Info(), DIB_RGB_COLORS);
  // With ySrc 1 and height 2, the first destination row reads row 1 + 2 - 1 = 2 from the bottom,
  // the picture's top one. xSrc 1 makes the first column source column 1.
  EXPECT_EQ(f.At(0, 0), d.Expected(1, 0));
  EXPECT_EQ(f.At(1, 0), d.Expected(2, 0));
  EXPECT_EQ(f.At(0, 1), d.Expected(1, 1));
  EXPECT_EQ(f.At(1, 1), d.Expected(2, 1));
  EXPECT_EQ(f.Inked().size(), 4u);
  // ySrc 0 with height 1 is the bottom row.
  SurfaceFixture g(12, 8);
  SetDIBitsToDevice(g.dc, 0, 0, kW, 1, 0, 0, 0, kH, dib.Bits(), dib.Info(), DIB_RGB_COLORS);
  EXPECT_EQ(g.At(4, 0), d.Expected(4, 2));
  // StretchDIBits counts the same way: source rows 1..2 from the bottom doubled.
  SurfaceFixture s(12, 8);
  // Destination rows 0 and 1 read row 2 from the bottom, and rows 2 and 3 read row 1. The single
  // source column fills both destination columns, so checking column 1 also proves the widening.
  StretchDIBits(s.dc, 0, 0, 2, 4, 0, 1, 1, 2, dib.Bits(), dib.Info(), DIB_RGB_COLORS, SRCCOPY);
  EXPECT_EQ(s.At(1, 0), d.Expected(0, 0));
  EXPECT_EQ(s.At(1, 3), d.Expected(0, 1));
}

// The full height of 3 is asked for, but only rows 1 and 2 from the bottom are supplied. They land
// where they would in the whole picture, on destination rows 0 and 1, and the result counts the 2
// rows given.
TEST(Dib, PartialScanLinesDrawOnlyTheRowsGiven) {
  const Depth d = Depths()[3];
  PackedDib dib(kW, kH, 24, {}, d.pixels);
  SurfaceFixture f(12, 8);
  // The bits pointer starts at row 1 from the bottom and holds two rows.
  const BYTE* rows = dib.Bits() + dib.Stride();
  EXPECT_EQ(SetDIBitsToDevice(f.dc, 0, 0, kW, kH, 0, 0, 1, 2, rows, dib.Info(), DIB_RGB_COLORS), 2);
  EXPECT_EQ(f.At(0, 0), d.Expected(0, 0));
  EXPECT_EQ(f.At(0, 1), d.Expected(0, 1));
  EXPECT_EQ(f.At(0, 2), kWhite) << "the bottom row was not given";
}

// The clip is in surface coordinates, while destinations are offset by the origin. The first
// picture starts at 2 - 1 = 1 on both axes and covers x 1 to 5 and y 1 to 3, of which the clip
// leaves (3, 3) and (4, 3). The stretched one covers the whole surface and must leave the same two
// pixels. One colour is enough, since only positions are checked.
TEST(Dib, ClippedToTheDeviceContext) {
  PackedDib dib(kW, kH, 24, {}, std::vector<std::uint32_t>(kW * kH, 0x123456));
  SurfaceFixture f(12, 8, POINT{2, 2}, RECT{3, 3, 5, 4});
  SetDIBitsToDevice(f.dc, -1, -1, kW, kH, 0, 0, 0, kH, dib.Bits(), dib.Info(), DIB_RGB_COLORS);
  StretchDIBits(f.dc, -10, -10, 100, 100, 0, 0, kW, kH, dib.Bits(), dib.Info(), DIB_RGB_COLORS, SRCCOPY);
  EXPECT_EQ(f.Inked(), (std::set<std::pair<int, int>>{{3, 3}, {4, 3}}));
}

// One good 8-bit picture, then one field spoiled per row; each must be refused with nothing drawn.
struct Hostile {
  const char* name;
  // Changes the packed header in place after the picture is built, so the colour table and bits
  // still fit the unspoilt header.
  std::function<void(BITMAPINFOHEADER&)> spoil;
};

TEST(Dib, HostileHeadersAreRefused) {
  // Two rows fail by size alone. A height of 4 needs 4 * 8 = 32 bytes and a width of 9 needs 3 *
  // 12 = 36, while the bits hold 24.
  const std::vector<Hostile> rows = {
      {"core header (biSize 12)", [](BITMAPINFOHEADER& h) { h.biSize = 12; }},
      {"biSize past the block", [](BITMAPINFOHEADER& h) { h.biSize = 124; }},
      {"biSize absurd", [](BITMAPINFOHEADER& h) { h.biSize = 0xFFFFFFF0u; }},
      {"zero width", [](BITMAPINFOHEADER& h) { h.biWidth = 0; }},
      {"negative width", [](BITMAPINFOHEADER& h) { h.biWidth = -5; }},
      {"zero height", [](BITMAPINFOHEADER& h) { h.biHeight = 0; }},
      {"top-down rows", [](BITMAPINFOHEADER& h) { h.biHeight = -3; }},
      {"width past a surface", [](BITMAPINFOHEADER& h) { h.biWidth = 40000; }},
      {"huge width and height", [](BITMAPINFOHEADER& h) { h.biWidth = 0x7FFFFFFF, h.biHeight = 0x7FFFFFFF; }},
      {"more rows than the bits", [](BITMAPINFOHEADER& h) { h.biHeight = 4; }},
      {"wider than the bits", [](BITMAPINFOHEADER& h) { h.biWidth = 9; }},
      {"16 bits", [](BITMAPINFOHEADER& h) { h.biBitCount = 16; }},
      {"32 bits", [](BITMAPINFOHEADER& h) { h.biBitCount = 32; }},
      {"0 bits", [](BITMAPINFOHEADER& h) { h.biBitCount = 0; }},
      {"run-length compressed", [](BITMAPINFOHEADER& h) { h.biCompression = 1; }},
      {"257 colours", [](BITMAPINFOHEADER& h) { h.biClrUsed = 257; }},
      {"colours past the block", [](BITMAPINFOHEADER& h) { h.biClrUsed = 0xFFFFFFFFu; }},
  };
  {
    PackedDib good(kW, kH, 8, Ramp(16), std::vector<std::uint32_t>(kW * kH, 3));
    SurfaceFixture f(12, 8);
    // The 100 scan lines asked for are cut to the picture's height, so the result is 3.
    ASSERT_EQ(SetDIBitsToDevice(f.dc, 0, 0, kW, kH, 0, 0, 0, 100, good.Bits(), good.Info(), DIB_RGB_COLORS),
              kH)
        << "unspoilt, the picture draws: every refusal below is the spoilt field's";
  }
  for (const Hostile& row : rows) {
    // 8 bits, 16 colours: the table ends 64 bytes after the header, then 3 rows of 8 bytes.
    PackedDib dib(kW, kH, 8, Ramp(16), std::vector<std::uint32_t>(kW * kH, 3));
    // Each row spoils a fresh picture, so no change carries over to the next case.
    row.spoil(dib.Header());
    SurfaceFixture f(12, 8);
    // numScans past the height asks for every row the header claims.
    EXPECT_EQ(SetDIBitsToDevice(f.dc, 0, 0, kW, kH, 0, 0, 0, 100, dib.Bits(), dib.Info(), DIB_RGB_COLORS), 0)
        << row.name;
    // The stretching call takes no scan line count and always asks for every row, so it has to
    // refuse the same headers through the same check.
    EXPECT_EQ(StretchDIBits(f.dc, 0, 0, 10, 6, 0, 0, kW, kH, dib.Bits(), dib.Info(), DIB_RGB_COLORS, SRCCOPY),
              0)
        << row.name;
    EXPECT_TRUE(f.Inked().empty()) << row.name;
  }
}

TEST(Dib, PointersOutsideOurBlocksAndBadArgumentsAreRefused) {
  PackedDib dib(kW, kH, 24, {}, std::vector<std::uint32_t>(kW * kH, 0x123456));
  SurfaceFixture f(12, 8);
  BITMAPINFO onStack{};
  // The copied 40 bytes are a valid header, and a 24-bit picture needs no colour table. Only where
  // the copy lives can be the reason for the refusal.
  std::memcpy(static_cast<void*>(&onStack), dib.Info(), 40);
  // Large enough for all the rows, so again only the location is wrong.
  std::vector<BYTE> heapBits(dib.Stride() * kH);
  auto one = [&](const void* bits, const BITMAPINFO* info, UINT use) {
    return SetDIBitsToDevice(f.dc, 0, 0, kW, kH, 0, 0, 0, kH, bits, info, use);
  };
  EXPECT_EQ(one(dib.Bits(), &onStack, DIB_RGB_COLORS), 0) << "header on the stack";
  EXPECT_EQ(one(heapBits.data(), dib.Info(), DIB_RGB_COLORS), 0) << "bits not in a block of ours";
  EXPECT_EQ(one(nullptr, dib.Info(), DIB_RGB_COLORS), 0);
  EXPECT_EQ(one(dib.Bits(), nullptr, DIB_RGB_COLORS), 0);
  EXPECT_EQ(one(dib.Bits(), dib.Info(), 1), 0) << "palette indices are not offered";
  // Three rows of 16 bytes need 48 bytes, and one byte further on only 47 are left.
  EXPECT_EQ(one(dib.Bits() + 1, dib.Info(), DIB_RGB_COLORS), 0) << "one byte short";
  EXPECT_EQ(SetDIBitsToDevice(f.dc, 0, 0, -1, kH, 0, 0, 0, kH, dib.Bits(), dib.Info(), DIB_RGB_COLORS), 0);
  EXPECT_EQ(SetDIBitsToDevice(f.dc, 0, 0, kW, kH, 0, 0, kH + 1, 1, dib.Bits(), dib.Info(), DIB_RGB_COLORS),
            0);
  EXPECT_EQ(SetDIBitsToDevice(0, 0, 0, kW, kH, 0, 0, 0, kH, dib.Bits(), dib.Info(), DIB_RGB_COLORS), 0);
  // Varies the destination width, source width and raster operation; the other arguments stay
  // good, so each refusal has one cause.
  auto stretch = [&](std::int16_t dw, std::int16_t sw, DWORD rop) {
    return StretchDIBits(f.dc, 0, 0, dw, 4, 0, 0, sw, kH, dib.Bits(), dib.Info(), DIB_RGB_COLORS, rop);
  };
  EXPECT_EQ(stretch(-4, kW, SRCCOPY), 0);
  EXPECT_EQ(stretch(4, 0, SRCCOPY), 0);
  EXPECT_EQ(stretch(4, kW, 0x00EE0086), 0) << "only SRCCOPY";
  EXPECT_TRUE(f.Inked().empty());
}

// The picture sits behind a pointer so that it can be destroyed before the surface is used. The
// test keeps the old addresses and only passes them on, without reading through them.
TEST(Dib, FreedBlockIsNoLongerReadable) {
  auto dib = std::make_unique<PackedDib>(kW, kH, 24, std::vector<std::uint32_t>{},
                                         std::vector<std::uint32_t>(kW * kH, 1));
  const BITMAPINFO* info = dib->Info();
  const BYTE* bits = dib->Bits();
  dib.reset();
  SurfaceFixture f(12, 8);
  EXPECT_EQ(SetDIBitsToDevice(f.dc, 0, 0, kW, kH, 0, 0, 0, kH, bits, info, DIB_RGB_COLORS), 0);
}

TEST(Dib, IndicesPastASmallColourTableDrawBlack) {
  // biClrUsed 2 with 8 bits: index 5 has no colour.
  PackedDib dib(2, 1, 8, {0xFF0000, 0x00FF00}, {1, 5});
  SurfaceFixture f(4, 4);
  SetDIBitsToDevice(f.dc, 0, 0, 2, 1, 0, 0, 0, 1, dib.Bits(), dib.Info(), DIB_RGB_COLORS);
  // Index 1 is the table's second colour, green. Index 5 is past the two entries and gives 0,
  // which differs from the white background, so the pixel was drawn and not skipped.
  EXPECT_EQ(f.At(0, 0), 0x00FF00u);
  EXPECT_EQ(f.At(1, 0), 0u);
}

// A LOGPALETTE of n entries in a local block, as the picture code builds it.
struct LocalPalette {
  // The block takes 4 bytes plus 4 for each entry. blockEntries sizes it apart from the count
  // written in the record, so a record can claim more than it holds; a negative value means n
  // entries.
  explicit LocalPalette(int n, WORD version = PALETTE_VERSION, int blockEntries = -1) {
    mem = LocalAlloc(LMEM_ZEROINIT, static_cast<UINT>(4 + 4 * (blockEntries < 0 ? n : blockEntries)));
    record = static_cast<LOGPALETTE*>(LocalLock(mem));
    record->palVersion = version;
    record->palNumEntries = static_cast<WORD>(n);
  }
  // The lock is released before the block is freed, undoing the constructor's steps in reverse.
  ~LocalPalette() {
    LocalUnlock(mem);
    LocalFree(mem);
  }
  HLOCAL mem;
  // Points into the locked block, so it is valid only as long as this object lives.
  LOGPALETTE* record;
};

// The palette can be deleted only once another has taken its place in the context. That is why the
// one returned by the first SelectPalette is kept and selected again before the second
// DeleteObject.
TEST(Palette, SelectReturnsThePreviousAndDeleteWaitsForDeselection) {
  SurfaceFixture f;
  LocalPalette p(20);
  const HPALETTE pal = CreatePalette(p.record);
  ASSERT_NE(pal, 0);
  const HPALETTE original = SelectPalette(f.dc, pal, FALSE);
  EXPECT_EQ(original, GetStockObject(DEFAULT_PALETTE));
  EXPECT_EQ(RealizePalette(f.dc), 0u) << "true colour: nothing to map";
  EXPECT_FALSE(DeleteObject(pal)) << "selected";
  EXPECT_EQ(SelectPalette(f.dc, original, FALSE), pal);
  EXPECT_TRUE(DeleteObject(pal));
  EXPECT_EQ(SelectPalette(f.dc, pal, FALSE), 0) << "deleted";
  EXPECT_EQ(SelectPalette(f.dc, GetStockObject(BLACK_PEN), FALSE), 0) << "a pen is no palette";
}

TEST(Palette, UnusableRecordsAreRefused) {
  LocalPalette wrongVersion(4, 0x200);
  EXPECT_EQ(CreatePalette(wrongVersion.record), 0);
  // The block really holds 257 entries, so the count alone is refused.
  LocalPalette tooMany(257);
  EXPECT_EQ(CreatePalette(tooMany.record), 0);
  // The record claims 100 entries, which would take 404 bytes, but its block was asked for with
  // 44.
  LocalPalette shortBlock(100, PALETTE_VERSION, 10);
  EXPECT_EQ(CreatePalette(shortBlock.record), 0) << "promises more entries than its block holds";
  EXPECT_EQ(CreatePalette(nullptr), 0);
  LocalPalette empty(0);
  const HPALETTE none = CreatePalette(empty.record);
  EXPECT_NE(none, 0) << "a 24-bit picture's palette has no entries, yet is a palette";
  EXPECT_TRUE(DeleteObject(none));
}

// A refused mode returns 0 and leaves the stored one alone, which the second GetStretchBltMode
// confirms.
TEST(StretchMode, RemembersTheModeAndRefusesUnknownOnes) {
  SurfaceFixture f;
  EXPECT_EQ(SetStretchBltMode(f.dc, COLORONCOLOR), BLACKONWHITE) << "the default";
  EXPECT_EQ(GetStretchBltMode(f.dc), COLORONCOLOR);
  EXPECT_EQ(SetStretchBltMode(f.dc, 9), 0);
  EXPECT_EQ(GetStretchBltMode(f.dc), COLORONCOLOR);
  EXPECT_EQ(SetStretchBltMode(0, COLORONCOLOR), 0);
}

}  // namespace
