// Invalidation and WM_PAINT: parents before children, erase only when asked, BeginPaint
// validating, device contexts placed on the client area and clipped to it.
#include <gtest/gtest.h>

#include "platform/gdi/test_surface.h"
#include "platform/window/test_fixture.h"

namespace platform::testing {
namespace {

// The same colour as the brush the fixture gives the class "Painted"; the two must change
// together.
constexpr std::uint32_t kGreen = Pixel(0, 128, 0);

// RecordingProc logs a message before handling it, so a WM_PAINT stands ahead of the WM_ERASEBKGND
// that BeginPaint sends from inside it. The expected lists below depend on that order.
std::vector<std::pair<HWND, UINT>> PaintLog() {
  std::vector<std::pair<HWND, UINT>> out;
  for (const Logged& l : Rec().log) {
    if (l.message == WM_PAINT || l.message == WM_ERASEBKGND) out.emplace_back(l.hwnd, l.message);
  }
  return out;
}

// Drains the queue without letting time pass.
void Drain() {
  // PeekMessage returns at once when nothing is waiting, so the loop ends without a WM_QUIT.
  MSG msg;
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
}

TEST_F(WindowTest, InvalidatedParentRepaintsThenItsChildren) {
  const HWND top = Top(WS_POPUP);
  const HWND a = Child(top, 1, {0, 0, 10, 10});
  const HWND b = Child(top, 2, {50, 50, 60, 60});
  // The children are already marked visible but show only now, with their parent.
  ShowWindow(top, SW_SHOWNA);
  Drain();
  // The paints caused by showing the window are dropped, so only the invalidation below is
  // counted.
  Rec().log.clear();
  // FALSE asks for no erasing, hence no WM_ERASEBKGND in the expected list.
  InvalidateRect(top, nullptr, FALSE);
  Drain();
  EXPECT_EQ(PaintLog(), (std::vector<std::pair<HWND, UINT>>{{top, WM_PAINT}, {a, WM_PAINT}, {b, WM_PAINT}}));
  Rec().log.clear();
  // Only children under the invalidated part; and nothing more once painted.
  const RECT part{0, 0, 20, 20};
  // The part overlaps a, at 0 to 10, but not b, which starts at 50. TRUE carries the erase request
  // to the child as well.
  InvalidateRect(top, &part, TRUE);
  Drain();
  EXPECT_EQ(PaintLog(), (std::vector<std::pair<HWND, UINT>>{
                            {top, WM_PAINT}, {top, WM_ERASEBKGND}, {a, WM_PAINT}, {a, WM_ERASEBKGND}}));
}

TEST_F(WindowTest, ClipChildrenParentLeavesItsChildrenAlone) {
  const HWND top = Top(WS_POPUP | WS_CLIPCHILDREN);
  Child(top, 1, {0, 0, 10, 10});
  ShowWindow(top, SW_SHOWNA);
  Drain();
  Rec().log.clear();
  // The same call as in the test above; only WS_CLIPCHILDREN keeps the child out of the update.
  InvalidateRect(top, nullptr, FALSE);
  Drain();
  EXPECT_EQ(PaintLog(), (std::vector<std::pair<HWND, UINT>>{{top, WM_PAINT}}));
}

TEST_F(WindowTest, InvalidatedChildAloneRepaintsAloneAndUpdateWindowPaintsAtOnce) {
  const HWND top = Top();
  const HWND child = Child(top, 1, {5, 5, 25, 25}, WS_CHILD | WS_VISIBLE, "Painted");
  UpdateWindow(top);
  Rec().log.clear();
  InvalidateRect(child, nullptr, TRUE);
  // No message loop has run since the invalidation, so the paint must come from this call itself.
  UpdateWindow(child);
  EXPECT_EQ(PaintLog(), (std::vector<std::pair<HWND, UINT>>{{child, WM_PAINT}, {child, WM_ERASEBKGND}}));
  // UpdateWindow has used up the request: draining finds no second paint and the count stays at 1.
  Drain();
  EXPECT_EQ(Rec().Count(child, WM_PAINT), 1u);
}

TEST_F(WindowTest, EraseFillsTheClassBrushInsideTheChildOnly) {
  const HWND top = Top(WS_POPUP | WS_VISIBLE, {0, 0, 40, 40});
  // Right and bottom are exclusive: the child covers x 10 to 19 and y 10 to 29. The checks below
  // take its two extreme corners and then pixels one step outside.
  const HWND child = Child(top, 1, {10, 10, 20, 30}, WS_CHILD | WS_VISIBLE, "Painted");
  UpdateWindow(top);
  const auto surface = WindowSurface(top);
  EXPECT_EQ(surface->At(10, 10), kGreen);
  EXPECT_EQ(surface->At(19, 29), kGreen);
  EXPECT_NE(surface->At(9, 10), kGreen);
  EXPECT_NE(surface->At(20, 29), kGreen);
  EXPECT_NE(surface->At(19, 30), kGreen);
  (void)child;
}

TEST_F(WindowTest, ChildDrawingIsClippedToItsClientAreaAndToTheUpdatePart) {
  const HWND top = Top(WS_POPUP | WS_VISIBLE, {0, 0, 40, 40});
  // The border takes one pixel on each side, so the client area starts at (11, 11) on the surface
  // and is 18 by 18.
  const HWND child = Child(top, 1, {10, 10, 30, 30}, WS_CHILD | WS_VISIBLE | WS_BORDER);
  UpdateWindow(top);
  const auto surface = WindowSurface(top);
  // A copy, because the paint below writes into this same surface.
  const std::vector<std::uint32_t> before = surface->pixels;
  Rec().react = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (h != child || m != WM_PAINT) return std::nullopt;
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(h, &ps);
    const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    // Larger than the child on every side, so that only the clipping of the device context can
    // limit the fill.
    const RECT huge{-100, -100, 100, 100};
    FillRect(dc, &huge, red);
    DeleteObject(red);
    EndPaint(h, &ps);
    return 0;
  };
  const RECT part{0, 0, 5, 18};  // client coordinates: the left strip of the client area
  InvalidateRect(child, &part, FALSE);
  UpdateWindow(child);
  int red = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      // The strip of 5 by 18 moved by the client origin (11, 11): x 11 to 15, y 11 to 28.
      const bool inside = x >= 11 && x < 16 && y >= 11 && y < 29;
      if (inside) {
        EXPECT_EQ(surface->At(x, y), kRed) << x << "," << y;
      } else {
        // Pixels lie row by row, 40 to a row; everything outside the strip, border included, must
        // be as before.
        EXPECT_EQ(surface->At(x, y), before[static_cast<std::size_t>(y) * 40 + x]) << x << "," << y;
      }
      red += surface->At(x, y) == kRed;
    }
  }
  EXPECT_EQ(red, 5 * 18);
}

TEST_F(WindowTest, BorderIsDrawnAroundTheClientArea) {
  const HWND top = Top(WS_POPUP | WS_VISIBLE, {0, 0, 40, 40});
  Child(top, 1, {10, 10, 30, 30}, WS_CHILD | WS_VISIBLE | WS_BORDER, "Painted");
  UpdateWindow(top);
  const auto surface = WindowSurface(top);
  // The outermost pixels of the child are black, and the class brush starts one pixel further in,
  // at (11, 11).
  EXPECT_EQ(surface->At(10, 10), Pixel(0, 0, 0));
  EXPECT_EQ(surface->At(29, 29), Pixel(0, 0, 0));
  EXPECT_EQ(surface->At(20, 10), Pixel(0, 0, 0));
  EXPECT_EQ(surface->At(11, 11), kGreen);
  EXPECT_EQ(surface->At(28, 28), kGreen);
}

TEST_F(WindowTest, ProcedureIgnoringPaintIsNotAskedAgain) {
  const HWND top = Top();
  Rec().react = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // Answers without BeginPaint, which would normally validate the window. If the request stayed
    // pending, Drain would never finish.
    if (m == WM_PAINT) return 0;
    return std::nullopt;
  };
  Drain();
  EXPECT_EQ(Rec().Count(top, WM_PAINT), 1u);
}

TEST_F(WindowTest, DrawingThroughGetDCShowsWithoutWaitingForTheLoop) {
  const HWND top = Top();
  const HWND child = Child(top, 1, {0, 0, 10, 10});
  // Gets the first paint out of the way, so that its presents are not counted.
  UpdateWindow(top);
  const int before = screen().Find(NativeWindowOf(top))->presents;
  const HDC dc = GetDC(child);
  SetPixel(dc, 1, 1, RGB(1, 2, 3));
  EXPECT_EQ(ReleaseDC(child, dc), 1);
  // Releasing the device context presents the drawing, exactly once and with no message
  // dispatched.
  EXPECT_EQ(screen().Find(NativeWindowOf(top))->presents, before + 1);
  EXPECT_EQ(ReleaseDC(child, dc), 0);  // already given back
}

// A backend shows again only what the window system says was drawn: a part left out would keep
// its old pixels on the screen.
TEST_F(WindowTest, PresentsTheDrawnPartOnTheSurface) {
  const HWND top = Top();
  const HWND child = Child(top, 1, {20, 30, 60, 50});
  UpdateWindow(top);
  const auto lastDamage = [&] { return screen().Find(NativeWindowOf(top))->lastDamage; };
  // A device context of the child draws anywhere in its client area.
  ReleaseDC(child, GetDC(child));
  EXPECT_EQ(lastDamage(), (RECT{20, 30, 60, 50}));
  // A paint draws only in the update rectangle, placed on the surface by the child's position.
  const RECT part{5, 5, 10, 8};
  // Moved by the child's position (20, 30), the part {5, 5, 10, 8} becomes {25, 35, 30, 38}.
  InvalidateRect(child, &part, FALSE);
  UpdateWindow(child);
  EXPECT_EQ(lastDamage(), (RECT{25, 35, 30, 38}));
}

TEST_F(WindowTest, HiddenWindowsGetNoPaintUntilShown) {
  const HWND top = Top(WS_POPUP);
  InvalidateRect(top, nullptr, TRUE);
  Drain();
  EXPECT_EQ(Rec().Count(top, WM_PAINT), 0u);
  // Showing invalidates the whole window again; together with the earlier request that still makes
  // a single paint.
  ShowWindow(top, SW_SHOW);
  Drain();
  EXPECT_EQ(Rec().Count(top, WM_PAINT), 1u);
}

}  // namespace
}  // namespace platform::testing
