// tarnwick-golden OUT: records the golden table (golden_series.inc) from the plain run. Only for a
// deliberate change of the model; target tarnwick_golden_regen writes the committed file.
#include <cstdio>
#include <string>

#include "platform/system/generated_file.h"
#include "sim/golden_record.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tarnwick-golden OUT\n");
    return 2;
  }
  const std::string text = golden_table::RecordedTable();
  return platform::WriteGeneratedFile("tarnwick-golden", argv[1], text.data(), text.size());
}
