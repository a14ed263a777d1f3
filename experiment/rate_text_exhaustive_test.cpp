// Every text the rate rule accepts, generated directly by its shape, gets the correctly rounded
// single-precision value of the decimal number it writes (std::from_chars is the reference).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "experiment/rate_text.h"

namespace {

// The nearest float by the standard library's correctly rounded conversion. The text gets a '0' in
// front so that "", "." and ".5" are numbers to it as well.
float Reference(std::string_view withZeroInFront) {
  float value = -1.0F;
  auto [end, error] =
      std::from_chars(withZeroInFront.data(), withZeroInFront.data() + withZeroInFront.size(), value);
  EXPECT_EQ(error, std::errc()) << withZeroInFront;
  EXPECT_EQ(end, withZeroInFront.data() + withZeroInFront.size()) << withZeroInFront;
  return value;
}

// Checks one text; returns false (and reports) on the first mismatch so a broken rule does not
// flood the log with millions of lines.
bool Check(std::string_view withZeroInFront) {
  std::string_view text = withZeroInFront.substr(1);
  std::optional<float> got = ParseRateText(text);
  if (!got) {
    ADD_FAILURE() << "refused \"" << text << "\"";
    return false;
  }
  float want = Reference(withZeroInFront);
  if (std::bit_cast<std::uint32_t>(*got) != std::bit_cast<std::uint32_t>(want)) {
    ADD_FAILURE() << "\"" << text << "\" gave " << std::hexfloat << *got << ", nearest is " << want;
    return false;
  }
  return true;
}

// Runs every "0^zeros . d^digits" text, odometer style on one buffer; returns how many were checked.
std::int64_t CheckFractions(int zeros, int digits) {
  std::array<char, 1 + kMaxRateTextLength> buffer{};
  std::size_t length = 1 + static_cast<std::size_t>(zeros) + 1 + static_cast<std::size_t>(digits);
  std::fill(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(length), '0');
  std::size_t point = 1 + static_cast<std::size_t>(zeros);
  buffer[point] = '.';
  std::string_view view(buffer.data(), length);
  std::int64_t checked = 0;
  while (true) {
    if (!Check(view)) {
      return checked;
    }
    ++checked;
    std::size_t at = length;
    while (at > point + 1 && buffer[at - 1] == '9') {
      buffer[--at] = '0';
    }
    if (at == point + 1) {
      return checked;
    }
    ++buffer[at - 1];
  }
}

// The texts without fraction digits other than zeros: "0^zeros", "0^zeros 1", "0^zeros 1.0^k".
std::int64_t CheckOnes(int zeros) {
  std::int64_t checked = 0;
  std::string base = "0" + std::string(static_cast<std::size_t>(zeros), '0');
  checked += Check(base) ? 1 : 0;
  std::string one = base + "1";
  if (one.size() - 1 <= static_cast<std::size_t>(kMaxRateTextLength)) {
    checked += Check(one) ? 1 : 0;
  }
  for (std::string text = one + "."; text.size() - 1 <= static_cast<std::size_t>(kMaxRateTextLength);
       text += '0') {
    checked += Check(text) ? 1 : 0;
  }
  return checked;
}

// Texts without leading zeros hold every value the rule can give; those with leading zeros only
// repeat them, so all of them are checked too as long as it stays quick.
TEST(ParseRateTextExhaustive, EveryAcceptedTextIsCorrectlyRounded) {
  std::int64_t checked = 0;
  for (int zeros = 0; zeros <= kMaxRateTextLength; ++zeros) {
    checked += CheckOnes(zeros);
    for (int digits = 0; zeros + 1 + digits <= kMaxRateTextLength; ++digits) {
      checked += CheckFractions(zeros, digits);
    }
  }
  // 0^z, 0^z 1 and 0^z 1.0^k give 45 texts; 0^z . d^m give sum over m of (8 - m) 10^m.
  EXPECT_EQ(checked, 12345723);
  RecordProperty("texts_checked", std::to_string(checked));
}

}  // namespace
