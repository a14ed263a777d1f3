// The table's bytes: a magic word, then each font's key, names, size, metrics and glyphs, every
// number a little-endian 16- or 32-bit integer, each coverage bitmap row by row.
#include "platform/gdi/glyphs/glyph_table.h"

#include <cstdlib>
#include <cstring>

#include "platform/gdi/system_font.h"

namespace platform::gdi {
namespace {

// Eight characters with no terminating zero, so sizeof kMagic is exactly the length to compare and
// skip.
constexpr char kMagic[8] = {'T', 'W', 'G', 'L', 'Y', 'P', 'H', '1'};

// Appends without range checks: a value keeps only its low 16 or 32 bits, low byte first, so -9 is
// stored as F7 FF.
class Writer {
 public:
  void Int16(int v) {
    const auto u = static_cast<std::uint16_t>(v);
    bytes_.push_back(static_cast<std::uint8_t>(u & 0xFF));
    bytes_.push_back(static_cast<std::uint8_t>(u >> 8));
  }
  void Int32(long v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int shift = 0; shift < 32; shift += 8)
      bytes_.push_back(static_cast<std::uint8_t>((u >> shift) & 0xFF));
  }
  // The length must stay at or below 32767, because Reader::Text reads it as signed and refuses a
  // negative one.
  void Text(const std::string& s) {
    Int16(static_cast<int>(s.size()));
    Bytes(s.begin(), s.end());
  }
  template <typename It>
  void Bytes(It begin, It end) {
    bytes_.insert(bytes_.end(), begin, end);
  }
  // The bytes written; the writer is empty after.
  std::vector<std::uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

// Each read checks left() before touching a byte and returns false when too little remains.
// Decoding must stop at the first false, since Text may already have consumed its length by then.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool Int16(int& v) {
    if (left() < 2) return false;
    // The cast brings the sign back: F7 FF joins to 65527, which becomes -9.
    v = static_cast<std::int16_t>(bytes_[at_] | (bytes_[at_ + 1] << 8));
    at_ += 2;
    return true;
  }
  bool Int32(long& v) {
    if (left() < 4) return false;
    std::uint32_t u = 0;
    for (int k = 0; k < 4; ++k) u |= static_cast<std::uint32_t>(bytes_[at_ + k]) << (8 * k);
    v = static_cast<std::int32_t>(u);
    at_ += 4;
    return true;
  }
  bool Text(std::string& s) {
    int n = 0;
    if (!Int16(n) || n < 0 || static_cast<std::size_t>(n) > left()) return false;
    s.assign(reinterpret_cast<const char*>(&bytes_[at_]), static_cast<std::size_t>(n));
    at_ += static_cast<std::size_t>(n);
    return true;
  }
  bool Bytes(std::vector<std::uint8_t>& out, std::size_t n) {
    // Comparing n with what is left, not at_ + n with the size, cannot overflow for a huge n.
    if (n > left()) return false;
    out.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
               bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + n));
    at_ += n;
    return true;
  }
  std::size_t left() const { return bytes_.size() - at_; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

// The metrics in their declared order.
std::int16_t* MetricFields(TEXTMETRIC& m, int k) {
  // Encoding and decoding both walk this array, so its order is part of the byte format.
  std::int16_t* fields[] = {&m.tmHeight,          &m.tmAscent,       &m.tmDescent,      &m.tmInternalLeading,
                            &m.tmExternalLeading, &m.tmAveCharWidth, &m.tmMaxCharWidth, &m.tmWeight};
  return fields[k];
}
// Must equal the length of the array in MetricFields, which does not check k.
constexpr int kMetricCount = 8;

}  // namespace

// The order here becomes the order of the table's fonts, and a font's position is what
// NearestTableFont returns. A negative height asks for a character height, not a cell height.
std::vector<LOGFONT> TableFontRequests() {
  LOGFONT arial{};
  arial.lfHeight = -9;
  arial.lfWeight = FW_NORMAL;
  // The struct starts zeroed and the copy stops one short, so the name stays terminated.
  std::strncpy(arial.lfFaceName, "Arial", LF_FACESIZE - 1);
  LOGFONT atlasArial = arial;
  atlasArial.lfHeight = -11;
  return {arial, atlasArial, SystemFontLogFont()};
}

// Accepts 95 + 96 = 191 codes. The bytes hold no codes, so writer and reader must skip the same
// ones; changing this set changes the format.
bool InTable(unsigned char c) { return (c >= 0x20 && c <= 0x7E) || c >= 0xA0; }

std::vector<std::uint8_t> EncodeGlyphTable(const std::vector<TableFont>& fonts) {
  Writer w;
  w.Bytes(std::begin(kMagic), std::end(kMagic));
  w.Int16(static_cast<int>(fonts.size()));
  for (const TableFont& f : fonts) {
    w.Text(f.key.family);
    w.Int16(f.key.weight);
    w.Int16(f.key.italic ? 1 : 0);
    w.Int16(f.key.height);
    w.Text(f.family);
    w.Text(f.style);
    w.Int32(f.em26);
    // A copy, because MetricFields hands out writable pointers and f is const.
    TEXTMETRIC m = f.metrics;
    for (int k = 0; k < kMetricCount; ++k) w.Int16(*MetricFields(m, k));
    for (int c = 0; c < 256; ++c) {
      if (!InTable(static_cast<unsigned char>(c))) continue;
      const Glyph& g = f.glyphs[static_cast<std::size_t>(c)];
      // The bitmap's length is not stored: the reader takes width times height bytes, so coverage
      // must hold exactly that many.
      for (int v : {g.width, g.height, g.left, g.top, g.advance}) w.Int16(v);
      w.Bytes(g.coverage.begin(), g.coverage.end());
    }
  }
  return w.Take();
}

std::optional<std::vector<TableFont>> DecodeGlyphTable(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return std::nullopt;
  Reader r(bytes.subspan(sizeof kMagic));
  int count = 0;
  if (!r.Int16(count) || count < 0) return std::nullopt;
  std::vector<TableFont> fonts;
  for (int n = 0; n < count; ++n) {
    TableFont f;
    int weight = 0, italic = 0, height = 0;
    if (!r.Text(f.key.family) || !r.Int16(weight) || !r.Int16(italic) || !r.Int16(height) ||
        !r.Text(f.family) || !r.Text(f.style) || !r.Int32(f.em26)) {
      return std::nullopt;
    }
    f.key.weight = static_cast<std::int16_t>(weight);
    f.key.italic = italic != 0;
    f.key.height = static_cast<std::int16_t>(height);
    for (int k = 0; k < kMetricCount; ++k) {
      int v = 0;
      if (!r.Int16(v)) return std::nullopt;
      *MetricFields(f.metrics, k) = static_cast<std::int16_t>(v);
    }
    for (int c = 0; c < 256; ++c) {
      if (!InTable(static_cast<unsigned char>(c))) continue;
      Glyph& g = f.glyphs[static_cast<std::size_t>(c)];
      if (!r.Int16(g.width) || !r.Int16(g.height) || !r.Int16(g.left) || !r.Int16(g.top) ||
          !r.Int16(g.advance))
        return std::nullopt;
      // Must come before the product below, where a negative size cast to size_t would turn into a
      // huge one.
      if (g.width < 0 || g.height < 0) return std::nullopt;
      if (!r.Bytes(g.coverage, static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height)))
        return std::nullopt;
    }
    fonts.push_back(std::move(f));
  }
  if (r.left() != 0) return std::nullopt;
  return fonts;
}

// An exact key wins at once, even after a near one was seen. Otherwise only weight and height
// count, not family or italic. A normal-weight request for -10 is 1 away from both -9 and -11, and
// the strict comparison keeps the earlier entry. Heights are compared with their sign, so 9 and -9
// are 18 apart.
std::optional<std::size_t> NearestTableFont(const std::vector<TableFont>& fonts, const FontKey& key) {
  std::optional<std::size_t> best;
  int bestDistance = 0;
  for (std::size_t i = 0; i < fonts.size(); ++i) {
    const FontKey& k = fonts[i].key;
    if (k == key) return i;
    if (k.weight != key.weight) continue;
    const int distance = std::abs(k.height - key.height);
    if (!best || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  if (best) return best;
  // Reached only when no entry has the requested weight.
  const FontKey system = KeyOf(SystemFontLogFont());
  for (std::size_t i = 0; i < fonts.size(); ++i)
    if (fonts[i].key == system) return i;
  return fonts.empty() ? std::nullopt : std::optional<std::size_t>(0);
}

}  // namespace platform::gdi
