// tarnwick-sim's first word picks the command; each command parses the rest itself.
#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

// `args` are the words after the program's name. Returns the process's exit status.
// `errIsTerminal`: `err` is a terminal, so the long commands show a progress bar there.
int RunTarnwickSim(std::span<const std::string_view> args, std::ostream& out, std::ostream& err,
                   bool errIsTerminal = false);
