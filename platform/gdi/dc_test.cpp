// Device contexts and objects: defaults, selection, deletion rules and bad handles.
#include <gtest/gtest.h>

#include "platform/api/lines.h"
#include "platform/api/paint.h"
#include "platform/api/picture.h"
#include "platform/api/text.h"
#include "platform/gdi/test_surface.h"

namespace {

using platform::testing::SurfaceFixture;

// Each setter returns the value it replaces, so the first successful call shows the default. The
// SelectObject lines work the same way: they select the stock object that should already be there
// and expect it back.
TEST(DeviceContext, DefaultsAndAttributeSetters) {
  SurfaceFixture f;
  EXPECT_EQ(GetMapMode(f.dc), MM_TEXT);
  EXPECT_EQ(SetMapMode(f.dc, MM_TEXT), MM_TEXT);
  EXPECT_EQ(SetMapMode(f.dc, 2), 0) << "only MM_TEXT exists";
  EXPECT_EQ(SetBkMode(f.dc, TRANSPARENT), OPAQUE) << "opaque by default";
  EXPECT_EQ(SetBkMode(f.dc, 7), 0);
  EXPECT_EQ(SetBkColor(f.dc, RGB(1, 2, 3)), RGB(255, 255, 255)) << "white background by default";
  EXPECT_EQ(SetTextColor(f.dc, RGB(4, 5, 6)), RGB(0, 0, 0)) << "black text by default";
  EXPECT_EQ(SelectObject(f.dc, GetStockObject(BLACK_PEN)), GetStockObject(BLACK_PEN));
  EXPECT_EQ(SelectObject(f.dc, GetStockObject(WHITE_BRUSH)), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(SelectObject(f.dc, GetStockObject(SYSTEM_FONT)), GetStockObject(SYSTEM_FONT));
  EXPECT_EQ(GetCurrentPosition(f.dc), 0u);
}

// DeleteObject must refuse every stock object, even though none of them is selected into a context
// here.
TEST(DeviceContext, StockObjectsAreDistinctAndNeverDeleted) {
  for (std::int16_t i : {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH, NULL_BRUSH,
                         WHITE_PEN, BLACK_PEN, NULL_PEN, SYSTEM_FONT, DEFAULT_PALETTE}) {
    ASSERT_NE(GetStockObject(i), 0) << i;
    EXPECT_FALSE(DeleteObject(GetStockObject(i))) << i;
  }
  EXPECT_NE(GetStockObject(BLACK_PEN), GetStockObject(WHITE_PEN));
  // Indices outside the known set, above or below, give the null handle.
  EXPECT_EQ(GetStockObject(99), 0);
  EXPECT_EQ(GetStockObject(-1), 0);
}

// Each call gets a handle that is null, deleted, made up or of another kind. The failure value
// depends on the function: 0 for most, but CLR_INVALID for GetPixel, where 0 would be a black
// pixel. The last check makes sure that no failed call drew on the surface.
TEST(DeviceContext, BadStaleAndForeignHandlesFailWithoutHarm) {
  SurfaceFixture f;
  const HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 255, 0));
  ASSERT_NE(pen, 0);
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_FALSE(DeleteObject(pen)) << "already deleted";
  EXPECT_EQ(SelectObject(f.dc, pen), 0) << "stale pen";
  EXPECT_EQ(SelectObject(f.dc, 0x1234), 0);
  EXPECT_EQ(SelectObject(0, GetStockObject(BLACK_PEN)), 0);
  EXPECT_EQ(SelectObject(pen, GetStockObject(BLACK_PEN)), 0) << "a pen is no device context";
  EXPECT_EQ(SelectObject(f.dc, GetStockObject(DEFAULT_PALETTE)), 0) << "palettes go through SelectPalette";
  EXPECT_FALSE(LineTo(0x4321, 1, 1));
  EXPECT_EQ(MoveTo(0, 1, 1), 0u);
  EXPECT_EQ(SetBkMode(0, OPAQUE), 0);
  EXPECT_EQ(GetPixel(0, 0, 0), CLR_INVALID);
  EXPECT_EQ(CreatePen(PS_SOLID, -1, 0), 0);
  EXPECT_EQ(CreatePen(42, 1, 0), 0);
  EXPECT_TRUE(f.Inked().empty());
}

// The inner braces end the fixture's life while the pen lives on. Inside them the pen is selected
// and cannot be deleted; after them the same call succeeds, which shows that the selection count
// came back down.
TEST(DeviceContext, DeletingTheContextReleasesItsSelections) {
  const HPEN pen = CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
  {
    SurfaceFixture f;
    SelectObject(f.dc, pen);
    EXPECT_FALSE(DeleteObject(pen));
  }
  EXPECT_TRUE(DeleteObject(pen)) << "the device context is gone";
  SurfaceFixture g;
  EXPECT_TRUE(platform::DeleteSurfaceDC(g.dc));
  EXPECT_FALSE(platform::DeleteSurfaceDC(g.dc)) << "stale";
  EXPECT_FALSE(LineTo(g.dc, 1, 1));
}

// Rectangles are half-open: right and bottom lie just outside. That is why a and c, which meet at
// x = 10, do not overlap, and why (9, 9) is in a while (10, 9) is not.
TEST(Rects, IntersectUnionOffsetInflate) {
  RECT a{0, 0, 10, 10}, b{5, 5, 20, 8}, out{};
  EXPECT_TRUE(IntersectRect(&out, &a, &b));
  EXPECT_EQ(out, (RECT{5, 5, 10, 8}));
  RECT c{10, 0, 12, 4};
  EXPECT_FALSE(IntersectRect(&out, &a, &c)) << "touching is not overlapping";
  EXPECT_TRUE(IsRectEmpty(&out));
  // The union takes the outermost edges: right is 20 from b, bottom is 10 from a.
  EXPECT_TRUE(UnionRect(&out, &a, &b));
  EXPECT_EQ(out, (RECT{0, 0, 20, 10}));
  OffsetRect(&out, 2, -1);
  EXPECT_EQ(out, (RECT{2, -1, 22, 9}));
  // Inflating moves opposite edges apart: left 2 - 1 = 1 and right 22 + 1 = 23, top -1 - 2 = -3
  // and bottom 9 + 2 = 11.
  InflateRect(&out, 1, 2);
  EXPECT_EQ(out, (RECT{1, -3, 23, 11}));
  EXPECT_TRUE(PtInRect(&a, POINT{9, 9}));
  EXPECT_FALSE(PtInRect(&a, POINT{10, 9}));
  SetRect(&out, 1, 2, 3, 4);
  EXPECT_EQ(out, (RECT{1, 2, 3, 4}));
}

}  // namespace
