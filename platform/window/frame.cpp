// Window frames: a black line for WS_BORDER; for a captioned window a dialog frame in the 3D
// look around a dark blue caption bar with the title centred in white.
#include "platform/window/frame.h"

#include "platform/api/paint.h"
#include "platform/api/text.h"
#include "platform/gdi/surface_dc.h"
#include "platform/window/draw_helpers.h"
#include "platform/window/window_state.h"

namespace platform::win {
namespace {
// FrameOf turns style bits into border widths, and PaintFrame fills those widths on the surface of
// the window's top-level window. It draws through a temporary device context with its origin at
// the window's corner, then marks the top-level window dirty.
constexpr std::int16_t kDialogFrame = 3;

// WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so the whole mask is compared; a plain border
// would pass a nonzero test.
bool HasCaption(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION; }
}  // namespace

FrameInsets FrameOf(DWORD style) {
  if (HasCaption(style) || (style & WS_DLGFRAME)) {
    const std::int16_t side = 1 + kDialogFrame;
    const std::int16_t top = HasCaption(style) ? side + kCaptionHeight : side;
    return {side, static_cast<std::int16_t>(top), side, side};
  }
  if (style & WS_BORDER) return {1, 1, 1, 1};
  return {};
}

void PaintFrame(Window& w) {
  // Cleared before the early returns, so a window without a frame or surface does not stay marked.
  w.frameDirty = false;
  const FrameInsets f = FrameOf(w.style);
  if (f.left == 0 && f.top == 0) return;
  Window* top = TopOf(&w);
  if (!top || !top->surface) return;
  const RECT onSurface = WindowOnSurface(w);
  // A child's frame is cut to the visible client area of its parent, so it cannot paint over the
  // parent's own frame.
  RECT clip = onSurface;
  if (w.style & WS_CHILD) {
    if (const Window* parent = Find(w.parent)) {
      const RECT pc = VisibleClientOnSurface(*parent);
      IntersectRect(&clip, &onSurface, &pc);
    }
  }
  const HDC dc = CreateSurfaceDC(top->surface, {onSurface.left, onSurface.top}, clip);
  if (dc == 0) return;
  const RECT all{0, 0, static_cast<std::int16_t>(onSurface.right - onSurface.left),
                 static_cast<std::int16_t>(onSurface.bottom - onSurface.top)};
  Edge(dc, all, kBlack, kBlack);
  // The black line and three rings fill the 4 pixels FrameOf reserves.
  if (f.left > 1) {
    const RECT frame = Inset(all, 1);
    Edge(dc, frame, kHighlight, kShadow);
    Edge(dc, Inset(frame, 1), kFace, kFace);
    Edge(dc, Inset(frame, 2), kFace, kFace);
  }
  if (HasCaption(w.style)) {
    const std::int16_t side = 1 + kDialogFrame;
    RECT bar{side, side, static_cast<std::int16_t>(all.right - side),
             static_cast<std::int16_t>(side + kCaptionHeight)};
    FillColour(dc, bar, kCaption);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kHighlight);
    DrawText(dc, w.text.c_str(), -1, &bar, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  }
  DeleteSurfaceDC(dc);
  top->dirty = true;
}

}  // namespace platform::win
