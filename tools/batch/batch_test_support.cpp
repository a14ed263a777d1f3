// Helpers for the batch command tests.
#include "tools/batch/batch_test_support.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string_view>

#include "tools/batch/commands.h"

namespace batch_testing {

Result Sim(std::vector<std::string> args) {
  std::vector<std::string_view> words(args.begin(), args.end());
  std::ostringstream out;
  std::ostringstream err;
  const int status = RunTarnwickSim(words, out, err);
  return {status, out.str(), err.str()};
}

Table ParseCsv(const std::string& csv) {
  Table table;
  std::istringstream text(csv);
  std::getline(text, table.header);
  const auto columns = std::count(table.header.begin(), table.header.end(), ',') + 1;
  std::string line;
  while (std::getline(text, line)) {
    std::vector<double> row;
    std::istringstream cells(line);
    std::string cell;
    while (std::getline(cells, cell, ',')) {
      std::size_t used = 0;
      row.push_back(std::stod(cell, &used));
      EXPECT_EQ(used, cell.size()) << line;
    }
    EXPECT_EQ(static_cast<std::ptrdiff_t>(row.size()), columns) << line;
    table.rows.push_back(row);
  }
  return table;
}

std::string Printed(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

double Mean(const std::vector<float>& values) {
  double sum = 0;
  for (float value : values) sum += value;
  return sum / static_cast<double>(values.size());
}

double PopulationSd(const std::vector<float>& values, double mean) {
  double squares = 0;
  for (float value : values) squares += (value - mean) * (value - mean);
  return std::sqrt(squares / static_cast<double>(values.size()));
}

double Quantile(const std::vector<float>& sorted, double q) {
  const double h = static_cast<double>(sorted.size() - 1) * q;
  const auto below = static_cast<std::size_t>(h);
  const std::size_t above = std::min(below + 1, sorted.size() - 1);
  return sorted[below] +
         (h - static_cast<double>(below)) * (static_cast<double>(sorted[above]) - sorted[below]);
}

double AsPrinted(double value) { return std::stod(Printed(value)); }

std::string FreshFolder() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(test->test_suite_name()) + "_" + test->name();
  std::replace(name.begin(), name.end(), '/', '_');
  const std::filesystem::path folder =
      std::filesystem::path(::testing::TempDir()) / ("tarnwick_batch_" + name);
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder.string() + "/";
}

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

platform::Surface ReadPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
  platform::Surface surface(static_cast<int>(image.width), static_cast<int>(image.height));
  for (std::size_t i = 0; i < surface.pixels.size(); ++i) {
    surface.pixels[i] = platform::Pixel(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
  }
  return surface;
}

}  // namespace batch_testing
