// What the commands share in their text and their endings: the real-number format and the
// description of the runs beside a JSON table (the many-run commands), refusals and printing (every
// command). The tables are their own.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "tools/sim/batch_arguments.h"

// "%.9g" of a double.
std::string FormatStatistic(double value);

// The `"key": value` lines that open a JSON document: the seeds, cull and crossover.
std::string BatchJsonFields(const BatchArguments& batch);

// A bad argument: the message, a pointer to the help, status 2.
int RefuseArgument(std::ostream& err, std::string_view command, const std::string& message);

// Prints `text` whole; 0, or 1 with a message when `out` cannot take it.
int PrintResult(std::ostream& out, std::ostream& err, std::string_view command, const std::string& text);
