/*
 * Parses a command's flags and decides whether the command goes on.
 */
#include "tools/batch/cli/read_flags.h"

#include <string>

#include "tools/batch/cli/batch_output.h"

std::optional<int> ReadFlags(std::span<const std::string_view> args, std::span<const KnownFlag> known,
                             std::string_view command, const char* help, std::ostream& out, std::ostream& err,
                             FlagValues& values) {
  std::string error;
  if (!ParseFlags(args, known, values, error)) return RefuseArgument(err, command, error);
  // Looked at only after parsing succeeds, so a mistake beside --help is still refused.
  if (values.contains("--help")) return PrintResult(out, err, command, help);
  return std::nullopt;
}
