// The rate text rule, row by row: what is accepted, what is refused, and the exact value stored.
// The exhaustive check of every accepted text is in rate_text_exhaustive_test.cpp.
#include "experiment/rate_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <optional>
#include <regex>
#include <string>
#include <string_view>

namespace {

struct Row {
  std::string_view text;
  std::optional<float> expected;  // nullopt: refused
};

// Values as 9 significant digits, which name one float each; compared bit for bit below.
constexpr std::optional<float> kRefused = std::nullopt;

const Row kRows[] = {
    {"", 0.0F},
    {"0", 0.0F},
    {"000", 0.0F},
    {"0.", 0.0F},
    {".", 0.0F},
    {"0.5", 0.5F},
    {".5", 0.5F},
    {"1", 1.0F},
    {"1.", 1.0F},
    {"001", 1.0F},
    {"1.0000", 1.0F},
    {"0.1", 0.100000001F},
    {"0.01", 0.00999999978F},
    {"0.29", 0.289999992F},
    {"0.70", 0.699999988F},
    {".000001", 0.000000999999997F},
    {".999999", 0.999998987F},
    // Eight characters are read in full: the last one counts like any other.
    {"0.123456", 0.123456001F},
    {"00000001", 1.0F},
    {"0.000001", 0.000000999999997F},
    {"1.000009", kRefused},
    {"0.12345x", kRefused},
    {"1.000000", 1.0F},
    {".9999999", 0.999999881F},
    {"0000000.", 0.0F},
    {"00000000", 0.0F},
    {"0.5abcde", kRefused},
    // Nine or more characters never get past the length limit, however good they look.
    {"0.1234567", kRefused},
    {"000000000", kRefused},
    {"000000001", kRefused},
    {"1.0000000", kRefused},
    {"1.5", kRefused},
    {"01.5", kRefused},
    {"1.1", kRefused},
    {"1.0001", kRefused},
    {"2", kRefused},
    {"10", kRefused},
    {"12", kRefused},
    {"-0.5", kRefused},
    {"+0.5", kRefused},
    {"0,5", kRefused},
    {"1e-2", kRefused},
    {"abc", kRefused},
    {" 0.5", kRefused},
    {"0.5 ", kRefused},
    {"0.0.1", kRefused},
    {"..", kRefused},
    {"1..", kRefused},
    {"11", kRefused},
    {"0.5\t", kRefused},
    {std::string_view("0.5\0", 4), kRefused},
    {"0.\xB5", kRefused},
    {"\xB9", kRefused},
    {"0.:", kRefused},
    {"0./", kRefused},
};

std::string Describe(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F) {
      static const char kHex[] = "0123456789ABCDEF";
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

TEST(ParseRateText, EveryRowOfTheTable) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(Describe(row.text));
    std::optional<float> got = ParseRateText(row.text);
    ASSERT_EQ(got.has_value(), row.expected.has_value());
    if (got) {
      EXPECT_EQ(std::bit_cast<std::uint32_t>(*got), std::bit_cast<std::uint32_t>(*row.expected))
          << "got " << *got;
    }
  }
}

// The comparison with 1 is exact: the smallest excess that fits in 8 characters is still refused,
// and a 1 followed by zeros only is accepted at every length up to the limit.
TEST(ParseRateText, OneIsTheExactUpperBound) {
  std::string ones = "1.";
  for (std::size_t zeros = 0; ones.size() + zeros + 1 <= 8; ++zeros) {
    std::string above = ones + std::string(zeros, '0') + "1";
    EXPECT_FALSE(ParseRateText(above)) << above;
    std::string equal = ones + std::string(zeros + 1, '0');
    EXPECT_EQ(ParseRateText(equal), 1.0F) << equal;
  }
}

// Only '0' to '9' are digits: every other byte, in any position after the point, refuses.
TEST(ParseRateText, EveryNonDigitByteRefusesAfterThePoint) {
  for (int byte = 0; byte < 256; ++byte) {
    char c = static_cast<char>(byte);
    if (c >= '0' && c <= '9') {
      continue;
    }
    for (std::size_t at = 2; at < 8; ++at) {
      std::string text = "0.000000";
      text[at] = c;
      EXPECT_FALSE(ParseRateText(text)) << "byte " << byte << " at " << at;
    }
  }
}

// Acceptance against a second statement of the rule, a pattern plus "at most 1", over every text of
// up to 5 characters from an alphabet of digits, the point and typical strays.
TEST(ParseRateText, AcceptsExactlyThePatternUpToOne) {
  const std::regex shape(R"(0*1?(\.[0-9]*)?)");
  const std::string_view alphabet("0125.-e \xB0", 9);
  std::int32_t accepted = 0;
  std::string text;
  for (std::size_t length = 0; length <= 5; ++length) {
    std::int32_t combinations = 1;
    for (std::size_t i = 0; i < length; ++i) {
      combinations *= static_cast<std::int32_t>(alphabet.size());
    }
    for (std::int32_t code = 0; code < combinations; ++code) {
      text.clear();
      for (auto rest = static_cast<std::size_t>(code); text.size() < length; rest /= alphabet.size()) {
        text += alphabet[rest % alphabet.size()];
      }
      bool expected = std::regex_match(text, shape);
      if (expected) {
        std::string number = "0" + text;
        double value = 2.0;
        std::from_chars(number.data(), number.data() + number.size(), value);
        expected = value <= 1.0;
      }
      ASSERT_EQ(ParseRateText(text).has_value(), expected) << Describe(text);
      accepted += expected ? 1 : 0;
    }
  }
  EXPECT_GT(accepted, 100);  // the pattern does match: the comparison above is not all refusals
}

}  // namespace
