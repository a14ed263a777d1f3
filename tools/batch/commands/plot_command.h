// tarnwick-sim plot: one run drawn to a PNG exactly as the program's graph shows it after the
// whole reveal, through the program's own graph code.
#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

// `args` follow the word "plot". 0 with the picture written and nothing printed; 2 for a bad
// argument and 1 for an output file that cannot be written, with the message on `err` and no file
// left.
int RunPlotCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);
