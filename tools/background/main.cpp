// tarnwick-background OUTPUT.BMP: draws the main window's background and writes it as BKGND.BMP.
// The committed picture/BKGND.BMP is this program's output; a test keeps the two in step.
#include <cstdio>

#include "tools/background/bmp.h"
#include "tools/background/quantize.h"
#include "tools/background/scene.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.BMP\n", argv[0]);
    return 2;
  }
  const auto bytes = background::EncodeBmp(background::Quantize(background::DrawScene()));
  std::FILE* f = std::fopen(argv[1], "wb");
  if (f == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (std::fclose(f) != 0 || !written) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
