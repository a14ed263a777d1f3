// Command-line flags of tarnwick-sim, shared by its commands: "--name VALUE" or "--name=VALUE",
// each flag at most once, and whole numbers in a range. What the flags mean is each command's.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct KnownFlag {
  std::string_view name;  // with its dashes: "--seed"
  bool takesValue;
};

// The flags given, by name; a switch maps to "".
using FlagValues = std::map<std::string, std::string, std::less<>>;

// The flags a family of commands shares, and one command's own after them.
std::vector<KnownFlag> FlagsWith(std::span<const KnownFlag> shared, std::initializer_list<KnownFlag> own);

// Fills `values` from `args`; on an unknown flag, a stray word, a missing value or a flag given
// twice returns false with `error` naming the argument.
bool ParseFlags(std::span<const std::string_view> args, std::span<const KnownFlag> known, FlagValues& values,
                std::string& error);

// A whole number in decimal digits only (no sign, blank or exponent) from low to high; a message
// naming the flag otherwise. Absent flags give `fallback`, or an error when there is none.
bool TakeWholeNumber(const FlagValues& values, std::string_view flag, std::int32_t low, std::int32_t high,
                     std::optional<std::int32_t> fallback, std::int32_t& out, std::string& error);

// One of the listed words, `choices[0]` when the flag is absent.
bool TakeChoice(const FlagValues& values, std::string_view flag, std::span<const std::string_view> choices,
                std::string& out, std::string& error);
