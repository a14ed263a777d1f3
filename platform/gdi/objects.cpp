// GDI objects: the stock set, pens and brushes, selection into device contexts and deletion.
// Fonts and palettes are made in text.cpp and palette.cpp; this file only stores and selects them.
#include <cstring>

#include "platform/api/lines.h"
#include "platform/gdi/gdi_state.h"
#include "platform/gdi/system_font.h"

namespace platform::gdi {

namespace {

// PS_SOLID to PS_INSIDEFRAME: the pen styles the desktop knows.
constexpr std::int16_t kLastPenStyle = 6;

void MakeStock(GdiState& s) {
  auto brush = [&](int index, COLORREF c, bool null) {
    s.stock[index] = s.brushes.Add(Brush{c, null, true, 0});
  };
  auto pen = [&](int index, std::int16_t style, COLORREF c) {
    s.stock[index] = s.pens.Add(Pen{style, 1, c, true, 0});
  };
  brush(WHITE_BRUSH, RGB(255, 255, 255), false);
  brush(LTGRAY_BRUSH, RGB(192, 192, 192), false);
  brush(GRAY_BRUSH, RGB(128, 128, 128), false);
  brush(DKGRAY_BRUSH, RGB(64, 64, 64), false);
  brush(BLACK_BRUSH, RGB(0, 0, 0), false);
  brush(NULL_BRUSH, 0, true);
  pen(WHITE_PEN, PS_SOLID, RGB(255, 255, 255));
  pen(BLACK_PEN, PS_SOLID, RGB(0, 0, 0));
  pen(NULL_PEN, PS_NULL, 0);
  Font system;
  system.log = SystemFontLogFont();
  system.stock = true;
  s.stock[SYSTEM_FONT] = s.fonts.Add(std::move(system));
  Palette palette;
  palette.stock = true;
  // The first and last entries of the desktop's static colours: black and white.
  palette.entries = {PALETTEENTRY{0, 0, 0, 0}, PALETTEENTRY{255, 255, 255, 0}};
  s.stock[DEFAULT_PALETTE] = s.palettes.Add(std::move(palette));
}

// Swaps the handle in `slot` for `object`, moving the selection counts; returns the old one.
template <typename Table>
HGDIOBJ Swap(Table& table, HGDIOBJ& slot, HGDIOBJ object) {
  auto* next = table.Find(object);
  if (!next) return 0;
  const HGDIOBJ old = slot;
  if (auto* previous = table.Find(old)) --previous->selected;
  ++next->selected;
  slot = object;
  return old;
}

// False for a stock object or one still selected into a device context.
template <typename Table>
bool Delete(Table& table, HGDIOBJ object) {
  auto* o = table.Find(object);
  if (!o || o->stock || o->selected > 0) return false;
  return table.Remove(object);
}

}  // namespace

GdiState& State() {
  static GdiState* state = [] {
    auto* s = new GdiState;  // lives to the end of the process: device contexts may outlive main
    MakeStock(*s);
    return s;
  }();
  return *state;
}

DeviceContext* FindDC(HDC dc) { return State().dcs.Find(dc); }

HGDIOBJ Stock(int index) { return index >= 0 && index < kStockCount ? State().stock[index] : 0; }

HGDIOBJ SelectInto(DeviceContext& dc, HGDIOBJ object) {
  GdiState& s = State();
  switch (KindOfHandle(object)) {
    case HandleKind::Pen:
      return Swap(s.pens, dc.pen, object);
    case HandleKind::Brush:
      return Swap(s.brushes, dc.brush, object);
    case HandleKind::Font:
      return Swap(s.fonts, dc.font, object);
    case HandleKind::Palette:
      return Swap(s.palettes, dc.palette, object);
    default:
      return 0;
  }
}

}  // namespace platform::gdi

using namespace platform::gdi;

HGDIOBJ GetStockObject(std::int16_t index) { return Stock(index); }

HPEN CreatePen(std::int16_t style, std::int16_t width, COLORREF colour) {
  if (style < PS_SOLID || style > kLastPenStyle || width < 0) return 0;
  return State().pens.Add(Pen{style, width == 0 ? std::int16_t{1} : width, colour & 0xFFFFFF, false, 0});
}

HBRUSH CreateSolidBrush(COLORREF colour) {
  return State().brushes.Add(Brush{colour & 0xFFFFFF, false, false, 0});
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  DeviceContext* d = FindDC(dc);
  // Palettes go through SelectPalette, as on the desktop.
  if (!d || platform::KindOfHandle(object) == platform::HandleKind::Palette) return 0;
  return SelectInto(*d, object);
}

BOOL DeleteObject(HGDIOBJ object) {
  GdiState& s = State();
  switch (platform::KindOfHandle(object)) {
    case platform::HandleKind::Pen:
      return Delete(s.pens, object);
    case platform::HandleKind::Brush:
      return Delete(s.brushes, object);
    case platform::HandleKind::Font:
      return Delete(s.fonts, object);
    case platform::HandleKind::Palette:
      return Delete(s.palettes, object);
    default:
      return FALSE;
  }
}
