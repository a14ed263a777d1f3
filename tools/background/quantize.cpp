// Median cut over the distinct colours (so that the few thin inks keep entries of their own next to
// the large pale areas), each box's entry the pixel-weighted mean of its colours.
#include "tools/background/quantize.h"

#include <algorithm>
#include <map>

namespace background {
namespace {

// The count weighs a colour in Mean; the splitting itself looks at distinct colours alone.
struct Counted {
  Rgb colour;
  long count;
};

// Half-open, as begin to end - 1. The spans together cover the colours once, without overlap.
struct Span {
  std::size_t begin, end;  // into the distinct colours
};

int Extent(const std::vector<Counted>& colours, const Span& s, int channel) {
  int lo = 255, hi = 0;
  for (std::size_t i = s.begin; i < s.end; ++i) {
    lo = std::min<int>(lo, colours[i].colour[channel]);
    hi = std::max<int>(hi, colours[i].colour[channel]);
  }
  return hi - lo;
}

// Both comparisons with the best so far are strict, so a tie goes to the lower channel.
int WidestChannel(const std::vector<Counted>& colours, const Span& s, int* extent) {
  int best = 0;
  *extent = -1;
  for (int ch = 0; ch < 3; ++ch) {
    const int e = Extent(colours, s, ch);
    if (e > *extent) {
      *extent = e;
      best = ch;
    }
  }
  return best;
}

// Adding n / 2 rounds to the nearest: three pixels of 10 and one of 20 give (50 + 2) / 4 = 13.
Rgb Mean(const std::vector<Counted>& colours, const Span& s) {
  long sum[3] = {0, 0, 0};
  long n = 0;
  for (std::size_t i = s.begin; i < s.end; ++i) {
    for (int ch = 0; ch < 3; ++ch) sum[ch] += colours[i].colour[ch] * colours[i].count;
    n += colours[i].count;
  }
  Rgb m{};
  for (int ch = 0; ch < 3; ++ch) m[ch] = static_cast<std::uint8_t>((sum[ch] + n / 2) / n);
  return m;
}

// Squared distance is enough for ranking. A bestDistance of -1 means nothing compared yet, and
// equal distances keep the earlier entry.
std::uint8_t Nearest(const std::vector<Rgb>& palette, const Rgb& c) {
  std::size_t best = 0;
  long bestDistance = -1;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    long d = 0;
    for (int ch = 0; ch < 3; ++ch) {
      const long diff = long{c[ch]} - palette[i][ch];
      d += diff * diff;
    }
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return static_cast<std::uint8_t>(best);
}

}  // namespace

IndexedImage Quantize(const RgbImage& image, int maxColours) {
  std::map<Rgb, long> histogram;
  for (const Rgb& p : image.pixels) ++histogram[p];
  std::vector<Counted> colours;
  // The map yields the colours in sorted order, so the result does not depend on where pixels lie.
  for (const auto& [colour, count] : histogram) colours.push_back({colour, count});

  std::vector<Span> spans{{0, colours.size()}};
  while (static_cast<int>(spans.size()) < maxColours) {
    // Split the box that spreads widest along one channel; a single colour cannot be split.
    std::size_t pick = spans.size();
    int pickExtent = 0, pickChannel = 0;
    for (std::size_t i = 0; i < spans.size(); ++i) {
      int e = 0;
      const int ch = WidestChannel(colours, spans[i], &e);
      if (e > pickExtent) {
        pick = i;
        pickExtent = e;
        pickChannel = ch;
      }
    }
    // No span has any extent left, so each holds one colour and the palette is exact.
    if (pick == spans.size()) break;
    const Span s = spans[pick];
    // Only this span's range is reordered, so the positions held by the other spans stay valid.
    std::stable_sort(
        colours.begin() + static_cast<long>(s.begin), colours.begin() + static_cast<long>(s.end),
        [ch = pickChannel](const Counted& a, const Counted& b) { return a.colour[ch] < b.colour[ch]; });
    // Halves the distinct colours, not the pixels: 10 to 15 becomes 10 to 12 and 12 to 15. An
    // extent above 0 means at least two colours, so neither half is empty.
    const std::size_t mid = s.begin + (s.end - s.begin) / 2;
    spans[pick] = {s.begin, mid};
    spans.push_back({mid, s.end});
  }

  IndexedImage out{image.width, image.height, {}, {}};
  for (const Span& s : spans) out.colours.push_back(Mean(colours, s));
  out.indices.reserve(image.pixels.size());
  // Remembers each colour's entry, so the palette is searched once per distinct colour.
  std::map<Rgb, std::uint8_t> lookup;
  for (const Rgb& p : image.pixels) {
    auto it = lookup.find(p);
    if (it == lookup.end()) it = lookup.emplace(p, Nearest(out.colours, p)).first;
    out.indices.push_back(it->second);
  }
  return out;
}

}  // namespace background
