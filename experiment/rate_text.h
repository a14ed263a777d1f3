// The rule that turns the typed mutation rate into a single-precision value from 0 to 1.
// Platform-free: reading the rate field and the error box are in parse_rate.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// A longer text is refused without being looked at.
inline constexpr std::int16_t kMaxRateTextLength = 8;

// The one answer to every refused text, in the range error box and from the batch command.
inline constexpr char kRangeErrorText[] = "Please enter a value between 0.00 and 1.00";

// Accepts leading zeros, an optional whole part of 1, then an optional point with decimal digits,
// as long as the number is at most 1; every character of the text counts. The accepted value is the
// nearest single-precision value to the decimal number written (ties to even).
std::optional<float> ParseRateText(std::string_view text);
