// tarnwick-background OUTPUT.BMP: draws the main window's background and writes it as BKGND.BMP.
// tarnwick-background --icon ICON.png ICON.svg: draws the program's icon, 48 x 48 and scalable.
// The committed picture/BKGND.BMP and app/icons/ files are this program's output; tests keep them
// in step.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/system/standard_streams.h"
#include "tools/background/bmp.h"
#include "tools/background/icon/icon.h"
#include "tools/background/icon/icon_png.h"
#include "tools/background/quantize.h"
#include "tools/background/scene.h"

namespace {

bool WriteFile(const char* path, const void* data, std::size_t size) {
  std::FILE* f = std::fopen(path, "wb");
  if (f == nullptr) {
    std::perror(path);
    return false;
  }
  const bool written = size == 0 || std::fwrite(data, 1, size, f) == size;
  if (std::fclose(f) != 0 || !written) {
    std::perror(path);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  platform::KeepStandardStreamsOpen();
  if (argc == 4 && std::strcmp(argv[1], "--icon") == 0) {
    const std::vector<std::uint8_t> png = background::EncodePng(background::DrawIcon());
    if (png.empty()) {
      std::fprintf(stderr, "%s: libpng could not encode the icon\n", argv[0]);
      return 1;
    }
    const std::string svg = background::IconSvg();
    return WriteFile(argv[2], png.data(), png.size()) && WriteFile(argv[3], svg.data(), svg.size()) ? 0 : 1;
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.BMP\n       %s --icon ICON.png ICON.svg\n", argv[0], argv[0]);
    return 2;
  }
  const auto bytes = background::EncodeBmp(background::Quantize(background::DrawScene()));
  return WriteFile(argv[1], bytes.data(), bytes.size()) ? 0 : 1;
}
