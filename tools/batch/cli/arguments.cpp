// Flag parsing for tarnwick-sim; the flags themselves are declared by each command.
#include "tools/batch/cli/arguments.h"

#include <algorithm>
#include <charconv>

namespace {

// Turns command-line words into a map of flags, then reads typed values out of that map.
// ParseFlags checks spelling and shape only, against the list that FlagsWith can build;
// TakeWholeNumber and TakeChoice later check what a value holds. Each reports a refusal by
// returning false with a message in `error`, and the two Take functions leave `out` untouched when
// they refuse.
const KnownFlag* Find(std::span<const KnownFlag> known, std::string_view name) {
  auto it =
      std::find_if(known.begin(), known.end(), [name](const KnownFlag& flag) { return flag.name == name; });
  return it == known.end() ? nullptr : &*it;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

std::vector<KnownFlag> FlagsWith(std::span<const KnownFlag> shared, std::initializer_list<KnownFlag> own) {
  std::vector<KnownFlag> flags(shared.begin(), shared.end());
  flags.insert(flags.end(), own);
  return flags;
}

// Flags read before a mistake stay in `values`, so a caller should use the map only after true.
bool ParseFlags(std::span<const std::string_view> args, std::span<const KnownFlag> known, FlagValues& values,
                std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    if (!arg.starts_with("--")) {
      error = "unexpected argument " + Quoted(arg);
      return false;
    }
    std::string_view name = arg;
    std::optional<std::string_view> value;
    // Only the first '=' splits the word, so "--out=a=b" gives the value "a=b".
    if (std::size_t equals = arg.find('='); equals != std::string_view::npos) {
      name = arg.substr(0, equals);
      value = arg.substr(equals + 1);
    }
    const KnownFlag* flag = Find(known, name);
    if (flag == nullptr) {
      error = "unknown option " + Quoted(name);
      return false;
    }
    // Checked before the value is looked for, and for both spellings, so "--seed=1 --seed" is
    // reported as a repeat rather than a missing value.
    if (values.contains(name)) {
      error = std::string(name) + " is given twice";
      return false;
    }
    if (!flag->takesValue) {
      if (value) {
        error = std::string(name) + " takes no value";
        return false;
      }
      values.emplace(name, "");
      continue;
    }
    // A following flag is never taken as the value: "--seed --cull 5" lacks the seed.
    if (!value) {
      if (i + 1 >= args.size() || args[i + 1].starts_with("--")) {
        error = std::string(name) + " needs a value";
        return false;
      }
      // Advancing i here keeps the loop from reading the value as a stray word.
      value = args[++i];
    }
    values.emplace(name, *value);
  }
  return true;
}

bool TakeWholeNumber(const FlagValues& values, std::string_view flag, std::int32_t low, std::int32_t high,
                     std::optional<std::int32_t> fallback, std::int32_t& out, std::string& error) {
  auto it = values.find(flag);
  if (it == values.end()) {
    if (!fallback) {
      error = std::string(flag) + " is required";
      return false;
    }
    out = *fallback;
    return true;
  }
  const std::string& text = it->second;
  // from_chars would accept a leading minus, so the digits are checked first; empty text is
  // refused here too.
  bool digitsOnly =
      !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  std::int64_t number = -1;
  if (digitsOnly) {
    auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), number);
    // Digits too many for 64 bits fail in from_chars and get the same message as a number out of
    // range.
    digitsOnly = status == std::errc() && end == text.data() + text.size();
  }
  if (!digitsOnly || number < low || number > high) {
    error = std::string(flag) + " must be a whole number from " + std::to_string(low) + " to " +
            std::to_string(high) + ", not " + Quoted(text);
    return false;
  }
  // The cast loses nothing, as number lies between two 32-bit bounds.
  out = static_cast<std::int32_t>(number);
  return true;
}

bool TakeChoice(const FlagValues& values, std::string_view flag, std::span<const std::string_view> choices,
                std::string& out, std::string& error) {
  auto it = values.find(flag);
  if (it == values.end()) {
    // `choices` must hold at least one word, because its front is the default.
    out = std::string(choices.front());
    return true;
  }
  if (std::find(choices.begin(), choices.end(), it->second) == choices.end()) {
    std::string list;
    for (std::string_view choice : choices) {
      list += (list.empty() ? "" : " or ") + std::string(choice);
    }
    error = std::string(flag) + " must be " + list + ", not " + Quoted(it->second);
    return false;
  }
  out = it->second;
  return true;
}
