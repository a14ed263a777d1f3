// Handles of every kind side by side: each call takes only handles of the kind it expects, so a pen,
// a block or a device context passed as a window (and every other pairing) fails.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/api/platform.h"
#include "platform/system/handle_table.h"
#include "platform/window/test_fixture.h"

namespace platform::testing {
namespace {

struct Handles {
  HWND window = 0;
  HDC dc = 0;
  HPEN pen = 0;
  HBRUSH brush = 0;
  HFONT font = 0;
  HPALETTE palette = 0;
  HGLOBAL global = 0;
  HLOCAL local = 0;
};

// Whether a call that expects one kind takes `h`; each leaves the state as it found it.
struct Taker {
  const char* name;
  bool (*takes)(const Handles& all, HANDLE h);
  // The kinds it is meant to take.
  std::array<bool, 8> accepts;
};

bool SelectsAndRestores(const Handles& all, HANDLE h) {
  const HGDIOBJ previous = SelectObject(all.dc, h);
  if (!previous) return false;
  SelectObject(all.dc, previous);
  return true;
}

bool SelectsPaletteAndRestores(const Handles& all, HANDLE h) {
  const HPALETTE previous = SelectPalette(all.dc, h, FALSE);
  if (!previous) return false;
  SelectPalette(all.dc, previous, FALSE);
  return true;
}

bool SetsBackgroundMode(const Handles&, HANDLE h) {
  const std::int16_t previous = SetBkMode(h, OPAQUE);
  if (!previous) return false;
  SetBkMode(h, previous);
  return true;
}

bool LocksLocal(const Handles&, HANDLE h) {
  if (!LocalLock(h)) return false;
  LocalUnlock(h);
  return true;
}

constexpr int Kind(HandleKind k) { return static_cast<int>(k); }

std::array<bool, 8> Only(std::initializer_list<HandleKind> kinds) {
  std::array<bool, 8> a{};
  for (const HandleKind k : kinds) a[Kind(k)] = true;
  return a;
}

TEST_F(WindowTest, AHandleOfOneKindFailsWhereAnotherKindIsExpected) {
  Handles all;
  all.window = Top();
  all.dc = GetDC(all.window);
  all.pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  all.brush = CreateSolidBrush(RGB(0, 0, 255));
  LOGFONT lf{};
  lf.lfHeight = 12;
  all.font = CreateFontIndirect(&lf);
  LOGPALETTE logPalette{};
  logPalette.palVersion = 0x300;
  logPalette.palNumEntries = 1;
  all.palette = CreatePalette(&logPalette);
  all.global = GlobalAlloc(GMEM_MOVEABLE, 16);
  all.local = LocalAlloc(LMEM_MOVEABLE, 16);
  const std::array<std::pair<HANDLE, HandleKind>, 8> handles{{
      {all.window, HandleKind::Window},
      {all.dc, HandleKind::DeviceContext},
      {all.pen, HandleKind::Pen},
      {all.brush, HandleKind::Brush},
      {all.font, HandleKind::Font},
      {all.palette, HandleKind::Palette},
      {all.global, HandleKind::Global},
      {all.local, HandleKind::Local},
  }};
  for (const auto& [h, kind] : handles) {
    ASSERT_NE(h, 0) << "kind " << Kind(kind);
    EXPECT_EQ(KindOfHandle(h), kind) << "handle 0x" << std::hex << h;
  }

  const Taker takers[] = {
      {"IsWindow", [](const Handles&, HANDLE h) { return IsWindow(h) != FALSE; },
       Only({HandleKind::Window})},
      {"SetBkMode", SetsBackgroundMode, Only({HandleKind::DeviceContext})},
      {"SelectObject", SelectsAndRestores,
       Only({HandleKind::Pen, HandleKind::Brush, HandleKind::Font})},
      {"SelectPalette", SelectsPaletteAndRestores, Only({HandleKind::Palette})},
      {"GlobalSize", [](const Handles&, HANDLE h) { return GlobalSize(h) != 0; },
       Only({HandleKind::Global})},
      {"LocalLock", LocksLocal, Only({HandleKind::Local})},
  };
  for (const Taker& taker : takers) {
    for (const auto& [h, kind] : handles) {
      EXPECT_EQ(taker.takes(all, h), taker.accepts[Kind(kind)])
          << taker.name << " given a handle of kind " << Kind(kind);
    }
  }
  // A stock object has its kind too: the white pen is no window.
  EXPECT_FALSE(IsWindow(GetStockObject(WHITE_PEN)));

  ReleaseDC(all.window, all.dc);
  DeleteObject(all.pen);
  DeleteObject(all.brush);
  DeleteObject(all.font);
  DeleteObject(all.palette);
  GlobalFree(all.global);
  LocalFree(all.local);
}

// Over every slot and generation a window handle stays of its own kind, so it can never equal a
// live pen, brush or block, whose kinds differ.
TEST_F(WindowTest, EveryWindowHandleOverAllGenerationsIsOfTheWindowKind) {
  const HPEN pen = GetStockObject(WHITE_PEN);
  for (int i = 0; i < kHandleSlots * kHandleGenerations + 1; ++i) {
    const HWND h = Top();
    ASSERT_NE(h, 0);
    ASSERT_EQ(KindOfHandle(h), HandleKind::Window) << "handle 0x" << std::hex << h;
    ASSERT_NE(h, pen);
    ASSERT_TRUE(DestroyWindow(h));
  }
}

}  // namespace
}  // namespace platform::testing
