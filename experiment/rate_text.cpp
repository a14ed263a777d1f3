// The rate text rule: an exact decimal reading of the typed rate, rounded once to single precision.
// Where the text comes from (the rate field) is left to parse_rate.cpp.
#include "experiment/rate_text.h"

#include <cmath>
#include <cstdint>

namespace {

// The nearest float to numerator / denominator (numerator <= denominator, both below 2^31), by
// binary long division: 24 significant bits, then round to nearest, ties to even.
float NearestFloat(std::uint32_t numerator, std::uint32_t denominator) {
  if (numerator == 0) {
    return 0.0F;
  }
  std::uint32_t remainder = numerator;
  std::uint32_t significand = 0;
  int exponent = 0;  // the value is significand * 2^exponent once 24 bits are in
  int bits = 0;
  // The leading 1 when the value is exactly 1; otherwise the first bit below the point starts it.
  if (remainder >= denominator) {
    significand = 1;
    remainder -= denominator;
    bits = 1;
  }
  while (bits < 24) {
    remainder *= 2;
    std::uint32_t bit = remainder >= denominator ? 1U : 0U;
    remainder -= bit * denominator;
    --exponent;
    if (significand != 0 || bit != 0) {
      significand = significand * 2 + bit;
      ++bits;
    }
  }
  // Compare the rest, remainder / denominator, against one half.
  std::uint64_t twice = static_cast<std::uint64_t>(remainder) * 2;
  if (twice > denominator || (twice == denominator && (significand & 1U) != 0)) {
    ++significand;  // may reach 2^24, which is still exact in a float
  }
  return std::ldexp(static_cast<float>(significand), exponent);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<float> ParseRateText(std::string_view text) {
  if (text.size() > static_cast<std::size_t>(kMaxRateTextLength)) {
    return std::nullopt;
  }
  std::size_t pos = 0;
  while (pos < text.size() && text[pos] == '0') {
    ++pos;
  }
  // The number written is numerator / denominator, both exact: at most 8 digits fit in 32 bits.
  std::uint32_t numerator = 0;
  std::uint32_t denominator = 1;
  if (pos < text.size() && text[pos] == '1') {
    numerator = 1;
    ++pos;
  }
  if (pos < text.size()) {
    if (text[pos] != '.') {
      return std::nullopt;
    }
    for (++pos; pos < text.size(); ++pos) {
      if (!IsDigit(text[pos])) {
        return std::nullopt;
      }
      numerator = numerator * 10 + static_cast<std::uint32_t>(text[pos] - '0');
      denominator *= 10;
    }
  }
  if (numerator > denominator) {
    return std::nullopt;
  }
  return NearestFloat(numerator, denominator);
}
