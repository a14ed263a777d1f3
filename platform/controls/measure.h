// Measuring text in the system font on a scratch device context, so that measuring never goes
// through a window's device context (and never presents its surface).
#pragma once

#include <string>

#include "platform/api/types.h"

namespace platform::controls {

// Width of the first `n` characters of `s`.
std::int16_t TextWidth(const std::string& s, std::size_t n);
// The system font's line height.
std::int16_t LineHeight();
// DrawText's DT_CALCRECT with DT_WORDBREAK: the size of `s` wrapped at `maxWidth`.
RECT WrappedTextSize(const std::string& s, std::int16_t maxWidth);

}  // namespace platform::controls
