// Handles of every kind side by side: each call takes only handles of the kind it expects, so a pen,
// a block or a device context passed as a window (and every other pairing) fails.
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <utility>

#include "platform/api/platform.h"
#include "platform/system/handle_table.h"
#include "platform/window/test_fixture.h"

namespace platform::testing {
namespace {

// Whether a call that expects one kind takes `h`; each leaves the state as it found it. `dc` is a
// live device context for the calls that select into one.
struct Taker {
  const char* name;
  bool (*takes)(HDC dc, HANDLE h);
  std::array<bool, 8> accepts;  // by kind: the kinds it is meant to take
};

bool SelectsAndRestores(HDC dc, HANDLE h) {
  const HGDIOBJ previous = SelectObject(dc, h);
  if (previous) SelectObject(dc, previous);
  return previous != 0;
}

bool SelectsPaletteAndRestores(HDC dc, HANDLE h) {
  const HPALETTE previous = SelectPalette(dc, h, FALSE);
  if (previous) SelectPalette(dc, previous, FALSE);
  return previous != 0;
}

bool SetsBackgroundMode(HDC, HANDLE h) {
  const std::int16_t previous = SetBkMode(h, OPAQUE);
  if (previous) SetBkMode(h, previous);
  return previous != 0;
}

bool LocksLocal(HDC, HANDLE h) {
  const bool locked = LocalLock(h) != nullptr;
  if (locked) LocalUnlock(h);
  return locked;
}

constexpr int Kind(HandleKind k) { return static_cast<int>(k); }

std::array<bool, 8> Only(std::initializer_list<HandleKind> kinds) {
  std::array<bool, 8> a{};
  for (const HandleKind k : kinds) a[Kind(k)] = true;
  return a;
}

TEST_F(WindowTest, AHandleOfOneKindFailsWhereAnotherKindIsExpected) {
  const HWND window = Top();
  const HDC dc = GetDC(window);
  LOGFONT lf{};
  lf.lfHeight = 12;
  LOGPALETTE logPalette{};
  logPalette.palVersion = 0x300;
  logPalette.palNumEntries = 1;
  const std::array<std::pair<HANDLE, HandleKind>, 8> handles{{
      {window, HandleKind::Window},
      {dc, HandleKind::DeviceContext},
      {CreatePen(PS_SOLID, 1, RGB(255, 0, 0)), HandleKind::Pen},
      {CreateSolidBrush(RGB(0, 0, 255)), HandleKind::Brush},
      {CreateFontIndirect(&lf), HandleKind::Font},
      {CreatePalette(&logPalette), HandleKind::Palette},
      {GlobalAlloc(GMEM_MOVEABLE, 16), HandleKind::Global},
      {LocalAlloc(LMEM_MOVEABLE, 16), HandleKind::Local},
  }};
  for (const auto& [h, kind] : handles) {
    ASSERT_NE(h, 0) << "kind " << Kind(kind);
    EXPECT_EQ(KindOfHandle(h), kind) << "handle 0x" << std::hex << h;
  }

  const Taker takers[] = {
      {"IsWindow", [](HDC, HANDLE h) { return IsWindow(h) != FALSE; }, Only({HandleKind::Window})},
      {"SetBkMode", SetsBackgroundMode, Only({HandleKind::DeviceContext})},
      {"SelectObject", SelectsAndRestores, Only({HandleKind::Pen, HandleKind::Brush, HandleKind::Font})},
      {"SelectPalette", SelectsPaletteAndRestores, Only({HandleKind::Palette})},
      {"GlobalSize", [](HDC, HANDLE h) { return GlobalSize(h) != 0; }, Only({HandleKind::Global})},
      {"LocalLock", LocksLocal, Only({HandleKind::Local})},
  };
  for (const Taker& taker : takers) {
    for (const auto& [h, kind] : handles) {
      EXPECT_EQ(taker.takes(dc, h), taker.accepts[Kind(kind)])
          << taker.name << " given a handle of kind " << Kind(kind);
    }
  }
  // A stock object has its kind too: the white pen is no window.
  EXPECT_FALSE(IsWindow(GetStockObject(WHITE_PEN)));

  ReleaseDC(window, dc);
  for (std::size_t i = 2; i < 6; ++i) EXPECT_TRUE(DeleteObject(handles[i].first));
  EXPECT_EQ(GlobalFree(handles[6].first), 0);
  EXPECT_EQ(LocalFree(handles[7].first), 0);
}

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
