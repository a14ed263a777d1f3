// Reading the shared flags of sweep and balance; the single-run flags are arguments.cpp's.
#include "tools/batch/cli/batch_arguments.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "experiment/rate_text.h"
#include "experiment/run_arguments.h"
#include "sim/model_sizes.h"
#include "tools/batch/engine/parallel_for.h"

namespace {

// Reads the flags shared by the many-run commands into typed values. Seed accepts one run of
// decimal digits below kSeedCount, and TakeSeedRange applies it to each side of the dash.
// TakeBatchArguments chains that with the whole-number flags and stops at the first refusal, so
// `error` holds a single message. TakeRate stands apart and leaves the text's rules to
// ParseRateText.
std::optional<std::int32_t> Seed(std::string_view text) {
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  std::int64_t number = 0;
  auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (status != std::errc() || end != text.data() + text.size() || number >= kSeedCount) return std::nullopt;
  return static_cast<std::int32_t>(number);
}

}  // namespace

bool TakeSeedRange(const FlagValues& values, std::string_view flag, SeedRange& out, std::string& error) {
  auto it = values.find(flag);
  if (it == values.end()) {
    out = SeedRange{};
    return true;
  }
  const std::string& text = it->second;
  const std::size_t dash = text.find('-');
  const std::string_view whole = text;
  // Without a dash, substr(0, npos) is the whole text, and the one seed serves as both ends. "5-"
  // and "-5" leave an empty side, and "1-2-3" leaves "2-3" as the second; Seed refuses them all.
  std::optional<std::int32_t> first = Seed(whole.substr(0, dash));
  std::optional<std::int32_t> last = dash == std::string::npos ? first : Seed(whole.substr(dash + 1));
  if (!first || !last) {
    error = std::string(flag) + " must be A-B, two seeds from 0 to 65535 (or one seed), not \"" + text + "\"";
    return false;
  }
  if (*first > *last) {
    error = std::string(flag) + " \"" + text + "\" is out of order: the first seed is above the last";
    return false;
  }
  // Both ends belong to the range: "10-19" is first 10, count 10.
  out = SeedRange{static_cast<std::uint16_t>(*first), *last - *first + 1};
  return true;
}

bool TakeBatchArguments(const FlagValues& values, BatchArguments& out, std::string& error) {
  std::int32_t cull = 0;
  std::int32_t crossover = 0;
  // The seeds and threads go straight into `out`, so after a refusal it may be partly filled.
  if (!TakeSeedRange(values, "--seeds", out.seeds, error) ||
      !TakeWholeNumber(values, "--cull", 0, cullCountMax, kExperimentCullCount, cull, error) ||
      !TakeWholeNumber(values, "--crossover", 0, hundredPercent, kExperimentCrossoverPercent, crossover,
                       error) ||
      !TakeWholeNumber(values, "--threads", 1, kMaxThreads, DefaultThreadCount(), out.threads, error)) {
    return false;
  }
  out.cull = static_cast<std::int16_t>(cull);
  out.crossover = static_cast<std::int16_t>(crossover);
  return true;
}

bool TakeRate(const FlagValues& values, float& rate, std::string& error) {
  auto it = values.find("--rate");
  if (it == values.end()) {
    error = "--rate is required";
    return false;
  }
  // The rate has no default, and `rate` is written only once the text has parsed.
  std::optional<float> parsed = ParseRateText(it->second);
  if (!parsed) {
    error = "--rate \"" + it->second + "\": " + kRangeErrorText;
    return false;
  }
  rate = *parsed;
  return true;
}
