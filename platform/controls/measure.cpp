// Scratch device contexts over a one-pixel surface: the default attributes carry the system font.
#include "platform/controls/measure.h"

#include <memory>

#include "platform/api/text.h"
#include "platform/gdi/surface_dc.h"

namespace platform::controls {
namespace {

// Gives each measurement a device context of its own and deletes it when the function returns.
// Copying is disabled because two owners would delete the same handle twice.
class ScratchDC {
 public:
  ScratchDC() : dc_(CreateSurfaceDC(std::make_shared<Surface>(1, 1), {0, 0}, {0, 0, 1, 1})) {}
  ~ScratchDC() { DeleteSurfaceDC(dc_); }
  ScratchDC(const ScratchDC&) = delete;
  ScratchDC& operator=(const ScratchDC&) = delete;
  HDC get() const { return dc_; }

 private:
  HDC dc_;
};

}  // namespace

std::int16_t TextWidth(const std::string& s, std::size_t n) {
  if (n == 0) return 0;
  const ScratchDC dc;
  return static_cast<std::int16_t>(LOWORD(GetTextExtent(dc.get(), s.c_str(), static_cast<std::int16_t>(n))));
}

std::int16_t LineHeight() {
  const ScratchDC dc;
  TEXTMETRIC tm;
  // Falls back to 16 when the metrics fail or give no positive height.
  return GetTextMetrics(dc.get(), &tm) && tm.tmHeight > 0 ? tm.tmHeight : 16;
}

RECT WrappedTextSize(const std::string& s, std::int16_t maxWidth) {
  const ScratchDC dc;
  RECT r{0, 0, maxWidth, 0};
  // The length -1 means up to the terminating null; DT_CALCRECT adjusts r and draws nothing.
  DrawText(dc.get(), s.c_str(), -1, &r, DT_WORDBREAK | DT_CALCRECT);
  return r;
}

}  // namespace platform::controls
