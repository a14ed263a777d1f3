// Device contexts made straight over a surface: the window system makes one for each GetDC and
// BeginPaint, tests and the batch command make them over surfaces of their own.
#pragma once

#include <memory>

#include "platform/api/types.h"
#include "platform/gdi/surface.h"

namespace platform {

// A device context whose logical (0, 0) is `origin` on the surface and which never writes outside
// `clip` (surface coordinates, clipped again to the surface). Default attributes: MM_TEXT, system
// font, black pen, white brush, black text on an opaque white background, current position (0, 0).
HDC CreateSurfaceDC(std::shared_ptr<Surface> surface, POINT origin, RECT clip);
// Where `dc` may write, in surface coordinates; empty for a handle that is no surface context.
RECT SurfaceDCClip(HDC dc);
// Frees the device context; the objects selected into it are deselected, not deleted. False
// for a handle that is no device context.
bool DeleteSurfaceDC(HDC dc);

}  // namespace platform
