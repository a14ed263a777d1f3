// tarnwick-sim atlas --merge --out FILE.csv PART.csv ...: the parts of a job array (--part K/N)
// joined into the one table, the same bytes as a single job's. The parts must be of one job (the
// same arguments, the same N), every K once, each whole; anything else is refused before writing.
#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

// `args` follow the word "atlas" and hold "--merge". 0 when written; 2 for parts that do not make
// a table (nothing written); 1 when writing fails.
int RunAtlasMerge(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);
