// The committed glyph table is exactly what the FreeType engine renders today, it reads back to
// the same fonts, and damaged tables are refused instead of read past their end.
#include "platform/gdi/glyphs/glyph_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/gdi/glyphs/render_table.h"
#include "tests/support/read_file.h"

namespace {

using platform::gdi::DecodeGlyphTable;
using platform::gdi::EncodeGlyphTable;
using platform::gdi::RenderTableFonts;

std::vector<std::uint8_t> Committed() { return test_support::ReadFileBytes(TARNWICK_COMMITTED_GLYPHS); }

TEST(GlyphTable, RegeneratingItGivesTheCommittedBytes) {
  const auto fonts = RenderTableFonts();
  ASSERT_TRUE(fonts.has_value()) << "a font of the table is missing (fonts-liberation2)";
  const std::vector<std::uint8_t> fresh = EncodeGlyphTable(*fonts);
  const std::vector<std::uint8_t> committed = Committed();
  // Checked first so an empty file is reported by its path and not as changed rendering.
  ASSERT_FALSE(committed.empty()) << TARNWICK_COMMITTED_GLYPHS;
  // The fresh table is saved only on a mismatch, ready to be compared with the committed one or to
  // replace it.
  if (fresh != committed) {
    std::ofstream(TARNWICK_FRESH_GLYPHS, std::ios::binary)
        .write(reinterpret_cast<const char*>(fresh.data()), static_cast<std::streamsize>(fresh.size()));
  }
  // A plain comparison inside EXPECT_TRUE keeps a failure from printing both byte vectors.
  EXPECT_TRUE(fresh == committed) << "the fonts render differently now: " << TARNWICK_FRESH_GLYPHS
                                  << " is the new table (target tarnwick_glyphs_regen rewrites it)";
}

TEST(GlyphTable, TheCommittedTableReadsBackToTheRealizedFonts) {
  const auto decoded = DecodeGlyphTable(Committed());
  ASSERT_TRUE(decoded.has_value());
  const auto requests = platform::gdi::TableFontRequests();
  // The loop pairs fonts by index, which relies on the encoder keeping the order of the requests.
  ASSERT_EQ(decoded->size(), requests.size());
  for (std::size_t i = 0; i < requests.size(); ++i) {
    const auto real = platform::gdi::Realize(requests[i]);
    ASSERT_NE(real, nullptr);
    // Without this the test could compare the table with itself and pass whatever it holds.
    ASSERT_FALSE(real->fromTable) << "FreeType cannot give the table's font here (fonts-liberation2)";
    const auto& t = (*decoded)[i];
    EXPECT_TRUE(t.key == platform::gdi::KeyOf(requests[i]));
    EXPECT_EQ(t.family, real->family);
    EXPECT_EQ(t.style, real->style);
    EXPECT_EQ(t.metrics.tmHeight, real->metrics.tmHeight);
    EXPECT_EQ(t.metrics.tmAscent, real->metrics.tmAscent);
    EXPECT_EQ(t.metrics.tmAveCharWidth, real->metrics.tmAveCharWidth);
    int inked = 0;
    for (int c = 0; c < 256; ++c) {
      const auto code = static_cast<unsigned char>(c);
      const auto& g = t.glyphs[code];
      if (!platform::gdi::InTable(code)) {
        // Codes outside the table are skipped by the decoder, so their glyphs keep the default
        // advance of 0.
        EXPECT_EQ(g.advance, 0) << c;
        continue;
      }
      const auto& want = real->GlyphFor(code);
      EXPECT_EQ(g.advance, want.advance) << c;
      EXPECT_EQ(g.left, want.left) << c;
      EXPECT_EQ(g.top, want.top) << c;
      EXPECT_EQ(g.coverage, want.coverage) << c;
      if (!g.coverage.empty()) ++inked;
    }
    // Out of 191 codes, the bound leaves room for blank characters but catches empty bitmaps,
    // which would pass the comparisons above if the engine rendered nothing either.
    EXPECT_GT(inked, 150) << "the letters, digits and signs all have ink";
  }
}

TEST(GlyphTable, DamagedTablesAreRefused) {
  const std::vector<std::uint8_t> good = Committed();
  // The undamaged table has to decode, or the refusals below would prove nothing.
  ASSERT_TRUE(DecodeGlyphTable(good).has_value());
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}});
  cases.push_back({"magic only", {good.begin(), good.begin() + 8}});
  auto badMagic = good;
  // Index 7 is the last byte of the magic word, the '1'.
  badMagic[7] = '2';
  cases.push_back({"another version", badMagic});
  // 9 cuts the two-byte font count in half, 40 ends inside the first font's record, and the last
  // one lacks a single byte of the final font.
  for (std::size_t cut : {std::size_t{9}, std::size_t{40}, good.size() / 2, good.size() - 1}) {
    cases.push_back({"cut short", {good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut)}});
  }
  auto longer = good;
  longer.push_back(0);
  cases.push_back({"a byte past the end", longer});
  auto moreFonts = good;
  // The count sits right after the 8 magic bytes. Its high byte stays 0, so the table now claims
  // 127 fonts and the reader runs out of bytes once the real ones are decoded.
  moreFonts[8] = 0x7F;  // the font count, low byte
  cases.push_back({"more fonts than it holds", moreFonts});
  for (const Case& c : cases) EXPECT_FALSE(DecodeGlyphTable(c.bytes).has_value()) << c.what;
}

}  // namespace
