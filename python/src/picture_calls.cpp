// The pictures come from the batch command's own drawing (graph_pictures.h) and PNG encoder, so
// that their bytes are those the command writes. Loads are checked first: the graph code turns
// them into pixel coordinates, which a NaN or a huge value cannot be.
#include "python/src/picture_calls.h"

#include <pybind11/numpy.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/png_writer.h"
#include "tools/batch/commands/graph_pictures.h"

namespace py = pybind11;

namespace {

using Loads = py::array_t<float, py::array::c_style | py::array::forcecast>;

std::span<const float> Checked(const Loads& loads, const char* name) {
  if (loads.ndim() != 1) throw py::value_error(std::string(name) + " must be one row of loads");
  const std::span<const float> values(loads.data(), static_cast<std::size_t>(loads.size()));
  for (float load : values) {
    if (!(load >= 0.0f && load <= 1.0f)) {
      throw py::value_error(std::string(name) + " must hold loads from 0 to 1, not " + std::to_string(load));
    }
  }
  return values;
}

// The PNG's bytes and the pixels, rows from the top, red, green and blue.
py::tuple Made(const platform::Surface& surface) {
  std::vector<unsigned char> png;
  if (!platform::EncodePng(surface, png)) throw std::bad_alloc();
  py::array_t<std::uint8_t> pixels({py::ssize_t{surface.height}, py::ssize_t{surface.width}, py::ssize_t{3}});
  std::uint8_t* out = pixels.mutable_data();
  for (std::uint32_t pixel : surface.pixels) {
    *out++ = static_cast<std::uint8_t>(pixel >> 16);
    *out++ = static_cast<std::uint8_t>(pixel >> 8);
    *out++ = static_cast<std::uint8_t>(pixel);
  }
  return py::make_tuple(py::bytes(reinterpret_cast<const char*>(png.data()), png.size()), pixels);
}

py::tuple GraphPicture(const Loads& loads) {
  const std::span<const float> values = Checked(loads, "the series");
  LoadSeries series{};
  if (values.size() != series.size()) {
    throw py::value_error("the series must be " + std::to_string(series.size()) + " loads, not " +
                          std::to_string(values.size()));
  }
  std::copy(values.begin(), values.end(), series.begin());
  platform::Surface surface;
  {
    py::gil_scoped_release released;
    surface = ProgramGraphPicture(series);
  }
  return Made(surface);
}

py::tuple BandPicture(const std::string& axis, const Loads& low, const Loads& line, const Loads& high) {
  if (axis != "generation" && axis != "mutation_percent") {
    throw py::value_error("the axis must be generation or mutation_percent, not " + axis);
  }
  const AxisStyle& across = axis == "generation" ? kGenerationAxis : kMutationPercentAxis;
  const std::span<const float> lows = Checked(low, "the band's low edge");
  const std::span<const float> lines = Checked(line, "the curve");
  const std::span<const float> highs = Checked(high, "the band's high edge");
  // A point at each whole value of the axis, from 0 to its end.
  const auto most = static_cast<std::size_t>(across.max) + 1;
  if (lines.empty() || lines.size() > most || lows.size() != lines.size() || highs.size() != lines.size()) {
    throw py::value_error("the curve and the band's edges must be as long as each other, 1 to " +
                          std::to_string(most) + " points");
  }
  platform::Surface surface;
  {
    py::gil_scoped_release released;
    surface = BandGraphPicture(across, lows, lines, highs);
  }
  return Made(surface);
}

}  // namespace

void BindPictureCalls(py::module_& m) {
  m.def("graph_picture", &GraphPicture, py::arg("series"));
  m.def("band_picture", &BandPicture, py::arg("axis"), py::arg("low"), py::arg("line"), py::arg("high"));
  m.attr("GRAPH_WIDTH") = kGraphPictureWidth;
  m.attr("GRAPH_HEIGHT") = kGraphPictureHeight;
}
