// The text of golden_series.inc: each row of golden_rows.h run by the plain run, its loads as
// float bits. tarnwick-golden writes it; a test checks that the committed file is this text.
#pragma once

#include <string>

namespace golden_table {

std::string RecordedTable();

}  // namespace golden_table
