// tarnwick-sim balance: the mutation-selection balance of the model, the late load of every seed's
// run at every mutation percentage 0 to 100, as CSV or JSON, with a picture of load against rate.
#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

extern const char kBalanceHelp[];

// `args` follow the word "balance". Exit statuses, output and progress as for sweep.
int RunBalanceCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err,
                      bool progress);
