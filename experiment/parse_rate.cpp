// The rate field read through the platform: its length, then its text. The box is in range_error.cpp.
#include "experiment/parse_rate.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "experiment/rate_text.h"
#include "platform/api/window.h"

std::int16_t ParseRate(HWND rateField, float* rateOut) {
  if (GetWindowTextLength(rateField) > kMaxRateTextLength) {
    return 0;
  }
  // Room for all 8 characters and the NUL, so the last character is read like the others.
  char buffer[kMaxRateTextLength + 1] = {};
  std::int16_t copied = GetWindowText(rateField, buffer, static_cast<std::int16_t>(sizeof buffer));
  copied = std::clamp<std::int16_t>(copied, 0, kMaxRateTextLength);
  std::optional<float> rate = ParseRateText(std::string_view(buffer, static_cast<std::size_t>(copied)));
  if (!rate) {
    return 0;
  }
  *rateOut = *rate;
  return 1;
}
