// tarnwick-sim sweep: every seed of a range run at one rate, and per generation the statistics of
// the load over them, as CSV or JSON, with a picture of the median and its 5-95 percent band.
#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

extern const char kSweepHelp[];

// `args` follow the word "sweep". 0 with the table on `out`; 2 for a bad argument or an output
// file that cannot be written, with the message on `err` and nothing on `out`. With `progress`,
// `err` is a terminal and gets the progress bar.
int RunSweepCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err,
                    bool progress);
