// What the commands share in their openings, text and endings: the real-number format and the
// description of the runs beside a JSON table (the many-run commands), refusals and printing (every
// command). Reading the flags is read_flags.h's; the tables are their own.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "tools/batch/cli/batch_arguments.h"
#include "tools/batch/cli/shown_text.h"
#include "tools/output_file/output_file.h"

// "%.9g" of a double.
std::string FormatStatistic(double value);

// The `"key": value` lines that open a JSON document: the seeds, cull and crossover.
std::string BatchJsonFields(const BatchArguments& batch);

// A bad argument: the message, a pointer to the help, status 2.
int RefuseArgument(std::ostream& err, std::string_view command, const std::string& message);

// Something the command could not do (write its output, get memory): the message, status 1.
int ReportFailure(std::ostream& err, std::string_view command, const std::string& message);

// One line on stderr when the last computation ran on fewer threads than asked, because the system
// would not make more; nothing otherwise.
void ReportThreadShortfall(std::ostream& err, std::string_view command);

// An output that could not be opened: a bad name is a bad argument (2), a place that refuses it a
// failure (1).
int RefuseOutput(std::ostream& err, std::string_view command, OutputError kind, const std::string& message);

// Prints `text` whole; 0, or 1 with a message when `out` cannot take it.
int PrintResult(std::ostream& out, std::ostream& err, std::string_view command, const std::string& text);
