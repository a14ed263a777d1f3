// Arbitrary bytes through the rate text rule, checked against a second statement of it: accepted
// exactly when the text matches the pattern and writes at most 1, with the correctly rounded value.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <regex>
#include <string>
#include <string_view>

#include "experiment/rate_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::optional<float> got = ParseRateText(text);

  static const std::regex shape(R"(0*1?(\.[0-9]*)?)");
  bool expected = text.size() <= 8 && std::regex_match(text.begin(), text.end(), shape);
  float want = 0.0F;
  if (expected) {
    std::string number = "0" + std::string(text);
    double wide = 2.0;
    std::from_chars(number.data(), number.data() + number.size(), wide);
    std::from_chars(number.data(), number.data() + number.size(), want);
    expected = wide <= 1.0;
  }
  if (got.has_value() != expected || (got && *got != want)) {
    std::abort();
  }
  return 0;
}
