// Reading the rate field and the box for an unusable rate. The rule itself is rate_text.h's; the
// field and the box are the platform's.
#pragma once

#include <cstdint>

#include "platform/api/types.h"

inline constexpr char kRangeErrorCaption[] = "Range Error";

// Reads the whole text of the edit control `rateField`. Accepted: stores the rate into *rateOut
// and returns 1. Refused: returns 0 and leaves *rateOut as it was. The field's text is not changed.
std::int16_t ParseRate(HWND rateField, float* rateOut);

// The modal "Range Error" box over `owner`, with OK only; returns once it is dismissed.
void ShowRangeError(HWND owner);
