// The opening of every command but the atlas: the flags read, --help answered, a refused flag
// reported. What the flags mean is each command's.
#pragma once

#include <iosfwd>
#include <optional>
#include <span>
#include <string_view>

#include "tools/batch/cli/arguments.h"

// The opening of every command but the atlas: reads the flags into `values` and answers --help.
// The status when that ends the command (a refused flag: 2; the help printed: 0, or 1 when `out`
// cannot take it), nothing when the command goes on.
std::optional<int> ReadFlags(std::span<const std::string_view> args, std::span<const KnownFlag> known,
                             std::string_view command, const char* help, std::ostream& out, std::ostream& err,
                             FlagValues& values);
