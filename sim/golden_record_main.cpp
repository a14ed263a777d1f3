// tarnwick-golden OUT: records the golden table (golden_series.inc) from the plain run. Only for a
// deliberate change of the model; target tarnwick_golden_regen writes the committed file.
#include <cstdio>
#include <string>

#include "sim/golden_record.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tarnwick-golden OUT\n");
    return 2;
  }
  const std::string text = golden_table::RecordedTable();
  std::FILE* out = std::fopen(argv[1], "wb");
  if (!out) {
    std::fprintf(stderr, "tarnwick-golden: cannot write %s\n", argv[1]);
    return 1;
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  if (std::fclose(out) != 0 || !written) {
    std::fprintf(stderr, "tarnwick-golden: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
