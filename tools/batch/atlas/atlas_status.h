// tarnwick-sim atlas --status FILE: how far a table is, from the file alone (its rows, a torn
// last line, whether a job holds its lock), and the command that continues it.
#pragma once

#include <iosfwd>
#include <string>

// 0 with the report on `out`; 2 with a message on `err` for a file that is not a table.
int ReportAtlasStatus(const std::string& path, std::ostream& out, std::ostream& err);
