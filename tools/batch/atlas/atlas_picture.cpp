// The maps are laid out in a near-square block, each with its crossover above it and the first and
// last cull and percentage beside it. The squares are whole pixels, as large as keeps a map about
// 200 pixels across; a full atlas gets one pixel a cell.
#include "tools/batch/atlas/atlas_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/api/platform.h"
#include "platform/gdi/surface_dc.h"
#include "sim/model_sizes.h"

namespace {

// Turns the mean loads of a grid into one picture. AtlasPicture derives a Layout from the grid's
// ranges, queues every cell and legend column as a rectangle under its colour step, writes the
// labels straight to the surface, and has Canvas paint the queued rectangles at the end.
// AtlasCellSquare and AtlasLegendBar go through the same layout functions, so a caller asking for
// a position gets the one that was drawn. Means are matched to cells by index, so they must come
// in the order of grid.At.
constexpr int kMargin = 12;
constexpr int kTitleHeight = 40;  // two lines
constexpr int kLabelWidth = 24;   // the cull numbers left of a map
constexpr int kAbove = 16;        // the crossover over a map
constexpr int kBelow = 18;        // the percentages under a map
constexpr int kGap = 12;
constexpr int kLegendHeight = 44;
constexpr int kLegendWidth = 256;
constexpr int kMapSize = 200;
constexpr int kMinWidth = 320;
constexpr int kSteps = 256;

// A dark violet through blue and green to yellow: even steps of lightness, readable in grey.
constexpr std::array<std::array<double, 3>, 5> kRamp{
    {{68, 1, 84}, {59, 82, 139}, {33, 145, 140}, {94, 201, 98}, {253, 231, 37}}};

struct Layout {
  int side;
  int mapWidth;
  int mapHeight;
  int columns;
  int rows;
  int tileWidth;
  int tileHeight;
  int width;
  int height;
};

Layout LayoutOf(const AtlasGrid& grid) {
  Layout l{};
  const int across = std::max(grid.mutation.Count(), grid.cull.Count());
  // With 20 cells across, a cell is 200 / 20 = 10 pixels wide. Above 200 cells the division gives
  // 0, which the clamp lifts to 1, so such a map grows past kMapSize instead of vanishing.
  l.side = std::clamp(kMapSize / across, 1, 16);
  l.mapWidth = grid.mutation.Count() * l.side;
  l.mapHeight = grid.cull.Count() * l.side;
  const int maps = grid.crossover.Count();
  // Rounding the root up, then the rows up, gives the near-square block: 101 maps take 11 columns
  // and (101 + 10) / 11 = 10 rows, with 2 maps in the last. The grid needs at least one crossover,
  // since columns is the divisor of the next line.
  l.columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(maps))));
  l.rows = (maps + l.columns - 1) / l.columns;
  l.tileWidth = kLabelWidth + l.mapWidth + kGap;
  l.tileHeight = kAbove + l.mapHeight + kBelow;
  // A small grid could be narrower than the legend bar, which ends at 12 + 24 + 256 = 292 pixels;
  // the minimum keeps the bar inside.
  l.width = std::max(2 * kMargin + l.columns * l.tileWidth, kMinWidth);
  l.height = kMargin + kTitleHeight + l.rows * l.tileHeight + kLegendHeight;
  return l;
}

// Rounds to the nearest step: load 0.25 on a top of 0.5 gives 127.5 + 0.5 = 128. Loads beyond the
// scale take its end colours. The top must be above zero, as AtlasScaleTop's is.
int Step(double load, double top) {
  return std::clamp(static_cast<int>(load / top * (kSteps - 1) + 0.5), 0, kSteps - 1);
}

std::uint32_t StepColour(int step) {
  const double at = static_cast<double>(step) / (kSteps - 1) * (kRamp.size() - 1);
  // Step 255 gives at = 4, the last ramp colour itself. Holding low at 3 makes t = 1 there, so low
  // + 1 stays inside the ramp.
  const auto low = std::min(static_cast<std::size_t>(at), kRamp.size() - 2);
  const double t = at - static_cast<double>(low);
  std::array<std::uint8_t, 3> rgb{};
  for (std::size_t i = 0; i < 3; ++i) {
    rgb[i] = static_cast<std::uint8_t>(std::lround(kRamp[low][i] + (kRamp[low + 1][i] - kRamp[low][i]) * t));
  }
  return platform::Pixel(rgb[0], rgb[1], rgb[2]);
}

// Holds the surface, its drawing context and the font for one picture. Text draws at once while
// squares wait for FillSquares, so where the two meet, the squares cover text drawn before them.
class Canvas {
 public:
  Canvas(int width, int height)
      : surface_(std::make_shared<platform::Surface>(width, height)),
        dc_(platform::CreateSurfaceDC(
            surface_, POINT{0, 0},
            RECT{0, 0, static_cast<std::int16_t>(width), static_cast<std::int16_t>(height)})) {
    LOGFONT logFont{};
    logFont.lfHeight = -11;
    logFont.lfWeight = FW_NORMAL;
    std::strncpy(logFont.lfFaceName, "Arial", LF_FACESIZE - 1);
    font_ = CreateFontIndirect(&logFont);
    oldFont_ = SelectObject(dc_, font_);
    SetBkMode(dc_, TRANSPARENT);
  }
  // A font must not be deleted while it is selected, so the old object goes back into the context
  // first, and the context is given up last.
  ~Canvas() {
    SelectObject(dc_, oldFont_);
    DeleteObject(font_);
    platform::DeleteSurfaceDC(dc_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // The step indexes squares_, so it must lie in 0 to 255. Coordinates are narrowed to 16 bits,
  // which holds only while the picture stays within 32767 pixels each way.
  void Square(int x, int y, int width, int height, int step) {
    squares_[static_cast<std::size_t>(step)].push_back(
        RECT{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), static_cast<std::int16_t>(x + width),
             static_cast<std::int16_t>(y + height)});
  }
  // The squares, a colour at a time: the drawing calls hold only a few dozen brushes at once.
  void FillSquares() {
    for (int step = 0; step < kSteps; ++step) {
      auto& squares = squares_[static_cast<std::size_t>(step)];
      if (squares.empty()) continue;
      const std::uint32_t pixel = StepColour(step);
      // The pixel has red in its high byte, while a GDI colour has it in the low one, so the bytes
      // are taken apart and passed through RGB.
      const HBRUSH brush = CreateSolidBrush(
          RGB(static_cast<BYTE>(pixel >> 16), static_cast<BYTE>(pixel >> 8), static_cast<BYTE>(pixel)));
      for (const RECT& square : squares) FillRect(dc_, &square, brush);
      DeleteObject(brush);
      // Emptied so that a second call paints only what was queued since.
      squares.clear();
    }
  }
  // Text with its top at y, starting at x, or ending at x when `right`.
  void Text(int x, int y, const std::string& text, bool right = false) {
    const auto length = static_cast<std::int16_t>(text.size());
    // The low word of the extent is the text's width; moving x left by it makes the text end at x.
    if (right) x -= LOWORD(GetTextExtent(dc_, text.c_str(), length));
    TextOut(dc_, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), text.c_str(), length);
  }
  platform::Surface Take() const { return *surface_; }

 private:
  std::shared_ptr<platform::Surface> surface_;
  HDC dc_;
  HFONT font_;
  HGDIOBJ oldFont_;
  std::array<std::vector<RECT>, kSteps> squares_;
};

std::string ScaleLabel(double value) {
  char text[16];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// Maps run left to right, then down: with 11 columns, map 12 sits in column 1 of row 1, both
// counted from 0. The result is the map's own edge, past the label strip.
int MapLeft(const Layout& l, int map) { return kMargin + (map % l.columns) * l.tileWidth + kLabelWidth; }
int MapTop(const Layout& l, int map) {
  return kMargin + kTitleHeight + (map / l.columns) * l.tileHeight + kAbove;
}
int LegendTop(const Layout& l) { return kMargin + kTitleHeight + l.rows * l.tileHeight + 6; }

// Where cell `index` of `grid` is drawn on a picture laid out as `l`.
AtlasSquare CellSquare(const Layout& l, const AtlasGrid& grid, std::int64_t index) {
  const ModelSettings cell = grid.At(index);
  // Subtracting the first value of a range turns a setting into an offset: cull 5 in a grid
  // starting at cull 3, at 10 pixels a cell, lies 20 pixels below the map's top.
  const int map = cell.crossover - grid.crossover.first;
  return AtlasSquare{MapLeft(l, map) + (cell.mutationPercent - grid.mutation.first) * l.side,
                     MapTop(l, map) + (cell.cull - grid.cull.first) * l.side, l.side};
}

}  // namespace

double AtlasScaleTop(std::span<const float> means) {
  float largest = 0.0f;
  for (float mean : means) largest = std::max(largest, mean);
  // A largest mean of 0.43 gives ceil(4.3) / 10 = 0.5. With no means, or only zeros, the floor of
  // 0.1 leaves Step a divisor above zero.
  return std::max(0.1, std::ceil(static_cast<double>(largest) * 10.0 - 1e-9) / 10.0);
}

std::uint32_t AtlasColour(double load, double top) { return StepColour(Step(load, top)); }

AtlasSquare AtlasCellSquare(const AtlasGrid& grid, std::int64_t index) {
  return CellSquare(LayoutOf(grid), grid, index);
}

AtlasSquare AtlasLegendBar(const AtlasGrid& grid, int& width) {
  const Layout l = LayoutOf(grid);
  width = kLegendWidth;
  return AtlasSquare{kMargin + kLabelWidth, LegendTop(l), 12};
}

platform::Surface AtlasPicture(const AtlasArguments& arguments, std::span<const float> means) {
  const AtlasGrid& grid = arguments.grid;
  const Layout l = LayoutOf(grid);
  const double top = AtlasScaleTop(means);
  Canvas canvas(l.width, l.height);

  const SeedRange& seeds = arguments.seeds;
  canvas.Text(kMargin, kMargin,
              "Mean load, generations " + std::to_string(arguments.fromGeneration) + "-" +
                  std::to_string(generationCount - 1) + ", seeds " + std::to_string(seeds.first) + "-" +
                  std::to_string(seeds.first + seeds.count - 1));
  canvas.Text(kMargin, kMargin + 16,
              "rows: cull " + std::to_string(grid.cull.first) + "-" + std::to_string(grid.cull.last) +
                  ", columns: mutation percent " + std::to_string(grid.mutation.first) + "-" +
                  std::to_string(grid.mutation.last));
  for (int map = 0; map < grid.crossover.Count(); ++map) {
    const int left = MapLeft(l, map);
    const int mapTop = MapTop(l, map);
    canvas.Text(left, mapTop - kAbove + 2, "crossover " + std::to_string(grid.crossover.first + map) + "%");
    canvas.Text(left - 3, mapTop - 2, std::to_string(grid.cull.first), true);
    canvas.Text(left - 3, mapTop + l.mapHeight - 11, std::to_string(grid.cull.last), true);
    canvas.Text(left, mapTop + l.mapHeight + 2, std::to_string(grid.mutation.first));
    canvas.Text(left + l.mapWidth, mapTop + l.mapHeight + 2, std::to_string(grid.mutation.last), true);
  }
  // The cells written so far; a map of a job cut short shows its missing cells white.
  for (std::size_t i = 0; i < means.size(); ++i) {
    const AtlasSquare square = CellSquare(l, grid, static_cast<std::int64_t>(i));
    canvas.Square(square.x, square.y, square.side, square.side, Step(means[i], top));
  }

  int width = 0;
  const AtlasSquare bar = AtlasLegendBar(grid, width);
  // With 256 columns and 256 steps, column x takes step x, so the bar shows each colour once, from
  // load 0 at the left to the top at the right.
  for (int x = 0; x < width; ++x)
    canvas.Square(bar.x + x, bar.y, 1, bar.side, x * (kSteps - 1) / (width - 1));
  for (int tick = 0; tick <= 4; ++tick) {
    const std::string label = ScaleLabel(top * tick / 4);
    // Ticks stand at the quarters: a top of 0.8 is labelled 0.00, 0.20, 0.40, 0.60 and 0.80. The
    // inner labels are shifted 12 pixels left to sit roughly under their tick, the last 24 so that
    // it ends near the bar's end.
    const int x = bar.x + (width - 1) * tick / 4;
    canvas.Text(x - (tick == 0 ? 0 : tick == 4 ? 24 : 12), bar.y + bar.side + 2, label);
  }
  canvas.Text(bar.x + width + 8, bar.y, "mean load");
  // Must come before Take, which would otherwise return a picture with labels and no colours.
  canvas.FillSquares();
  return canvas.Take();
}
