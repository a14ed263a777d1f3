// tarnwick-sim atlas: the mutation-selection balance at every cull, crossover and mutation
// percentage, one CSV row a cell, on one machine or over the ranks of an MPI job.
#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

extern const char kAtlasHelp[];

// `args` follow the word "atlas". 0 when every row is written; 2 for a bad argument, an output
// that cannot be written or a file of other arguments, before any run; 1 when writing fails later.
int RunAtlasCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err,
                    bool progress);
