// The platform's system font, in one place: every device context starts with it, and controls
// draw their text in it. A bold sans with a 16-pixel cell, as the classic desktop's.
#pragma once

#include <cstring>

#include "platform/api/text.h"

namespace platform::gdi {

inline constexpr char kSystemFontFace[] = "Liberation Sans";
inline constexpr std::int16_t kSystemFontCellHeight = 16;

inline LOGFONT SystemFontLogFont() {
  LOGFONT lf;
  lf.lfHeight = kSystemFontCellHeight;  // positive: the whole cell
  lf.lfWeight = FW_BOLD;
  std::memcpy(lf.lfFaceName, kSystemFontFace, sizeof kSystemFontFace);
  return lf;
}

}  // namespace platform::gdi
