// Window frames: the plain border of WS_BORDER and the dialog frame with its caption bar. The
// window system draws them; what is inside belongs to the window's procedure.
#pragma once

#include "platform/api/types.h"

namespace platform::win {

struct FrameInsets {
  std::int16_t left = 0;
  std::int16_t top = 0;
  std::int16_t right = 0;
  std::int16_t bottom = 0;
};

inline constexpr std::int16_t kCaptionHeight = 18;

FrameInsets FrameOf(DWORD style);

}  // namespace platform::win
