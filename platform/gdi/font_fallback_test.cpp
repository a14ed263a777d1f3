// Text drawn where fontconfig cannot give the program's fonts (no font folders, another family
// only) has the very pixels FreeType draws, and the process says once on stderr why. Each drawing
// runs in a child process of its own, since fontconfig reads its configuration once per process.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "platform/api/lines.h"
#include "platform/api/text.h"
#include "platform/gdi/system_font.h"
#include "platform/gdi/test_surface.h"

namespace {

using platform::testing::SurfaceFixture;

constexpr int kWidth = 420;
constexpr int kHeight = 300;
constexpr char kFromTable[] = "text is drawn from the program's own copy of its fonts";

LOGFONT Arial(std::int16_t escapement, std::int16_t height = -9) {
  LOGFONT lf;
  lf.lfHeight = height;
  lf.lfWeight = FW_NORMAL;
  lf.lfEscapement = escapement;
  std::strcpy(lf.lfFaceName, "Arial");
  return lf;
}

// Every character of the table in the graph's font, upright and turned both ways (the load
// axis's label), the atlas picture's titles, and the system font's prompts and captions.
std::vector<std::uint32_t> DrawSample() {
  SurfaceFixture f(kWidth, kHeight);
  SetBkMode(f.dc, TRANSPARENT);
  // Draws `lines` from (x, y) down, one every 16 pixels, in the font `lf`.
  const auto draw = [&f](LOGFONT lf, int x, int y, const std::vector<std::string>& lines) {
    const HFONT font = CreateFontIndirect(&lf);
    const HGDIOBJ old = SelectObject(f.dc, font);
    for (const std::string& text : lines) {
      TextOut(f.dc, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), text.c_str(),
              static_cast<std::int16_t>(text.size()));
      y += 16;
    }
    SelectObject(f.dc, old);
    DeleteObject(font);
  };
  std::vector<std::string> all(1);
  for (int c = 0x20; c < 0x100; ++c) {
    if (c >= 0x7F && c < 0xA0) continue;
    if (all.back().size() == 60) all.emplace_back();
    all.back() += static_cast<char>(c);
  }
  draw(Arial(0), 4, 4, all);
  draw(Arial(900), 10, 290, {"Load 0.0 0.2 Generation 100"});
  draw(Arial(2700), 400, 100, {"Load 0.0 0.2 Generation 100"});
  draw(Arial(0, -11), 30, 130,
       {"Mean load, generations 50-99, seeds 0-3", "rows: cull 20-21, columns: 0-100"});
  draw(platform::gdi::SystemFontLogFont(), 30, 200,
       {"Allelic Mutation Rate: Plot Close", "Range Error .,;:!?"});
  return f.surface->pixels;
}

struct Drawn {
  std::vector<std::uint32_t> pixels;
  std::string err;
  int status = -1;
};

// Reads all of `fd` until its end.
std::string ReadAll(int fd) {
  std::string out;
  char chunk[4096];
  for (ssize_t n; (n = read(fd, chunk, sizeof chunk)) > 0;) out.append(chunk, static_cast<std::size_t>(n));
  return out;
}

// The sample as a child process draws it with FONTCONFIG_FILE set to `config` (left as it is
// when empty), and what it wrote on stderr.
Drawn DrawInChild(const std::string& config) {
  int pixels[2], err[2];
  if (pipe(pixels) != 0 || pipe(err) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(pixels[0]);
    close(err[0]);
    dup2(err[1], STDERR_FILENO);
    if (!config.empty()) setenv("FONTCONFIG_FILE", config.c_str(), 1);
    const std::vector<std::uint32_t> drawn = DrawSample();
    const auto* bytes = reinterpret_cast<const char*>(drawn.data());
    std::size_t left = drawn.size() * sizeof drawn[0];
    while (left > 0) {
      const ssize_t n = write(pixels[1], bytes, left);
      if (n <= 0) _exit(3);
      bytes += n;
      left -= static_cast<std::size_t>(n);
    }
    _exit(0);
  }
  close(pixels[1]);
  close(err[1]);
  Drawn d;
  // Drawn in full before the first byte is written: read the pixels, then stderr.
  const std::string bytes = ReadAll(pixels[0]);
  d.err = ReadAll(err[0]);
  close(pixels[0]);
  close(err[0]);
  int status = 0;
  waitpid(child, &status, 0);
  d.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  d.pixels.resize(bytes.size() / sizeof(std::uint32_t));
  std::memcpy(d.pixels.data(), bytes.data(), d.pixels.size() * sizeof(std::uint32_t));
  return d;
}

// A fontconfig configuration holding only `body`, in the test's temporary folder.
std::string Config(const std::string& name, const std::string& body) {
  const std::string path =
      ::testing::TempDir() + "tarnwick-fonts-" + std::to_string(getpid()) + "-" + name + ".conf";
  std::ofstream(path) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
                      << body << "</fontconfig>\n";
  return path;
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(FontFallback, TextWithoutTheProgramsFontsHasFreeTypesPixelsAndSaysWhyOnce) {
  const Drawn freetype = DrawInChild("");
  ASSERT_EQ(freetype.status, 0) << freetype.err;
  if (!freetype.err.empty()) GTEST_SKIP() << "the program's fonts are not installed here: " << freetype.err;
  ASSERT_EQ(freetype.pixels.size(), static_cast<std::size_t>(kWidth) * kHeight);
  std::size_t inked = 0;
  for (const std::uint32_t p : freetype.pixels) inked += p != platform::testing::kWhite;
  ASSERT_GT(inked, 4000u) << "the sample has its text";

  struct Case {
    const char* what;
    std::string config;
    const char* reason;
  };
  const Case cases[] = {
      {"no font folders", Config("none", ""), "fontconfig finds no font for Arial"},
      // Arial then comes out as DejaVu Sans, whose letters are wider.
      {"another family only", Config("dejavu", "<dir>/usr/share/fonts/truetype/dejavu</dir>\n"),
       "not Liberation Sans Regular"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.config.find("dejavu") != std::string::npos &&
        access("/usr/share/fonts/truetype/dejavu", R_OK) != 0) {
      std::cout << "skipped \"" << c.what << "\": no DejaVu fonts here\n";
      continue;
    }
    const Drawn table = DrawInChild(c.config);
    EXPECT_EQ(table.status, 0) << table.err;
    EXPECT_TRUE(table.pixels == freetype.pixels) << "the text differs from FreeType's";
    EXPECT_EQ(Count(table.err, kFromTable), 1u) << table.err;
    EXPECT_EQ(Count(table.err, c.reason), 1u) << table.err;
    std::remove(c.config.c_str());
  }
}

}  // namespace
