// The drawing objects and device contexts behind the GDI handles, in one struct with one owner.
// Each object counts the device contexts it is selected into, so DeleteObject can refuse it.
#pragma once

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/api/paint.h"
#include "platform/api/picture.h"
#include "platform/api/text.h"
#include "platform/api/types.h"
#include "platform/gdi/surface.h"
#include "platform/system/handle_table.h"

namespace platform::gdi {

struct Pen {
  std::int16_t style = 0;
  std::int16_t width = 1;
  COLORREF colour = 0;
  bool stock = false;
  int selected = 0;
};

struct Brush {
  COLORREF colour = 0;
  bool null = false;
  bool stock = false;
  int selected = 0;
};

struct RealFont;  // the FreeType side of a font, made on first use (font_engine.h)

struct Font {
  LOGFONT log{};
  std::shared_ptr<const RealFont> real;
  bool stock = false;
  int selected = 0;
};

struct Palette {
  std::vector<PALETTEENTRY> entries;
  bool stock = false;
  int selected = 0;
};

struct DeviceContext {
  std::shared_ptr<Surface> surface;
  POINT origin{};
  RECT clip{};  // surface coordinates, already inside the surface
  HPEN pen = 0;
  HBRUSH brush = 0;
  HFONT font = 0;
  HPALETTE palette = 0;
  POINT position{};
  std::int16_t mapMode = MM_TEXT;
  std::int16_t bkMode = OPAQUE;
  std::int16_t stretchMode = BLACKONWHITE;
  COLORREF bkColour = RGB(255, 255, 255);
  COLORREF textColour = 0;
  std::int16_t justifyExtra = 0;
  std::int16_t justifyBreaks = 0;
};

// Stock object indices run 0..15, one handle each, made when the state is first used.
inline constexpr int kStockCount = 16;

struct GdiState {
  HandleTable<Pen, HandleKind::Pen> pens;
  HandleTable<Brush, HandleKind::Brush> brushes;
  HandleTable<Font, HandleKind::Font> fonts;
  HandleTable<Palette, HandleKind::Palette> palettes;
  HandleTable<DeviceContext, HandleKind::DeviceContext> dcs;
  HGDIOBJ stock[kStockCount] = {};
};

GdiState& State();
DeviceContext* FindDC(HDC dc);
HGDIOBJ Stock(int index);

// Sets one attribute of `dc` and returns what it held, or `refused` when `dc` is no device context.
template <class T>
T ExchangeAttribute(HDC dc, T DeviceContext::*attribute, std::type_identity_t<T> value,
                    std::type_identity_t<T> refused) {
  DeviceContext* d = FindDC(dc);
  return d ? std::exchange(d->*attribute, value) : refused;
}
// Selects a pen, brush, font or palette into `dc`; the handle it replaces, 0 if `object` is bad.
HGDIOBJ SelectInto(DeviceContext& dc, HGDIOBJ object);

}  // namespace platform::gdi
