// What the tests of the batch commands share: running tarnwick-sim in-process, reading its CSV
// tables, the statistics written out plainly, and the colours of its pictures; reading PNGs back
// and a folder per test are tests/support's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "graph/graph_style.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/test_surface.h"
#include "tests/support/png_file.h"
#include "tests/support/read_file.h"
#include "tests/support/scratch_folder.h"

namespace batch_testing {

using platform::testing::kWhite;
// The curve's pen colour as a pixel.
inline constexpr std::uint32_t kCurve = platform::testing::PixelOf(kGraphStyle.curve.colour);
// The light red of the band between two percentiles in the band pictures.
inline constexpr std::uint32_t kBandShade = platform::Pixel(255, 204, 204);

struct Result {
  int status;
  std::string out;
  std::string err;
};

// The words as they would follow the program's name on a command line.
Result Sim(std::vector<std::string> args);

// A CSV text as its header and rows of numbers; fails the test if it is not rectangular.
struct Table {
  std::string header;
  std::vector<std::vector<double>> rows;
};
Table ParseCsv(const std::string& csv);

// "%.9g" of a double, the form the commands print, and what that text reads back as.
std::string Printed(double value);
double AsPrinted(double value);

// The statistics written out plainly for the tests to check the commands against: the mean summed
// in double precision, the population standard deviation about it in a second pass, and the
// q-quantile of ascending `sorted` at (n - 1) x q.
double Mean(const std::vector<float>& values);
double PopulationSd(const std::vector<float>& values, double mean);
double Quantile(const std::vector<float>& sorted, double q);

using test_support::ReadFileText;
using test_support::ReadPngFile;
using test_support::ScratchFolder;

}  // namespace batch_testing
