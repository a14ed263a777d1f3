// libFuzzer target: arbitrary bytes as the picture file, loaded by the Dib and, when it accepts
// them, turned into a palette and painted one-to-one, stretched, from a part of the picture and
// with rectangles taken from the input itself.
// The checks themselves are tested in dib_header_test.cpp; this hunts for reads past the block.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "picture/dib.h"
#include "picture/dib_header.h"
#include "platform/api/lines.h"
#include "platform/api/paint.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/surface_dc.h"

namespace {

// One file for the whole run, rewritten for each input (Load reads from a path): in $TMPDIR (the
// test's own folder under CTest), and removed when the run ends.
class InputFile {
 public:
  InputFile() {
    const char* dir = std::getenv("TMPDIR");
    std::string pattern = std::string(dir && *dir ? dir : "/tmp") + "/tarnwick_dib_fuzz_XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0) std::abort();
    close(fd);
    path_ = pattern;
  }
  ~InputFile() { unlink(path_.c_str()); }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

const std::string& InputPath() {
  static const InputFile file;
  return file.Path();
}

void WriteInput(const std::uint8_t* data, std::size_t size) {
  const int fd = open(InputPath().c_str(), O_WRONLY | O_TRUNC);
  if (fd < 0) std::abort();
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = write(fd, data + done, size - done);
    if (n <= 0) std::abort();
    done += static_cast<std::size_t>(n);
  }
  close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  WriteInput(data, size);
  Dib dib;
  if (dib.Load(InputPath().c_str()) == 0) {
    return 0;
  }
  auto surface = std::make_shared<platform::Surface>(48, 40, 0xFFFFFF);
  const HDC dc = platform::CreateSurfaceDC(surface, {0, 0}, {0, 0, 48, 40});
  const HPALETTE palette = dib.CreatePalette();
  dib.Paint(dc, nullptr, nullptr, palette);

  Rect dst;
  SetRect(&dst, 3, 4, 40, 31);
  dib.Paint(dc, &dst, nullptr, palette);

  // A part of the picture, its corner and size picked by the input's last bytes.
  dib.Lock();
  const BITMAPINFOHEADER header = picture::ReadInfoHeader(dib.lpData);
  dib.Unlock();
  const std::int32_t width = header.biWidth, height = header.biHeight;
  const std::uint8_t a = data[size - 1], b = data[size - 2];
  Rect src;
  const auto left = static_cast<std::int16_t>(a % width), top = static_cast<std::int16_t>(b % height);
  SetRect(&src, left, top, static_cast<std::int16_t>(left + 1 + (b % (width - left))),
          static_cast<std::int16_t>(top + 1 + (a % (height - top))));
  dib.Paint(dc, &src, &src);
  dib.Paint(dc, &dst, &src);

  // Rectangles straight from the input's last 16 bytes, inside or outside the picture and the
  // surface, empty or reversed: the drawing calls must clip them, never read or write past.
  if (size >= 54 + 16) {
    std::int16_t v[8];
    std::memcpy(v, data + size - 16, sizeof v);
    Rect wildDst, wildSrc;
    SetRect(&wildDst, v[0], v[1], v[2], v[3]);
    SetRect(&wildSrc, v[4], v[5], v[6], v[7]);
    dib.Paint(dc, &wildDst, &wildSrc, palette);
    dib.Paint(dc, &wildSrc, &wildSrc);
  }

  platform::DeleteSurfaceDC(dc);
  if (palette != 0) {
    DeleteObject(palette);
  }
  dib.Free();
  return 0;
}
