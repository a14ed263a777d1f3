// tarnwick-sim series: one run of the model from a typed rate and a seed, printed as CSV or JSON.
// Flag parsing is arguments.h's, the text forms experiment/series_output.h's, the model sim/'s.
#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

extern const char kSeriesHelp[];

// `args` follow the word "series". Returns the exit status: 0 with the output on `out`; 2 for a bad
// argument, with the message on `err` and nothing on `out`; 1 when `out` cannot be written.
int RunSeriesCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);
