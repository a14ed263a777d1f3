// libpng writer: one RGB row at a time from the 0x00RRGGBB surface.
#include "platform/gdi/png_writer.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <png.h>

namespace platform {

namespace {

// libpng reports errors by longjmp; nothing with a destructor may live across it, so the rows
// buffer is owned by the caller.
bool WriteRows(std::FILE* file, const Surface& surface, std::vector<png_byte>& row) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(surface.width), static_cast<png_uint_32>(surface.height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < surface.height; ++y) {
    for (int x = 0; x < surface.width; ++x) {
      const std::uint32_t p = surface.At(x, y);
      row[3 * static_cast<std::size_t>(x)] = static_cast<png_byte>(p >> 16);
      row[3 * static_cast<std::size_t>(x) + 1] = static_cast<png_byte>(p >> 8);
      row[3 * static_cast<std::size_t>(x) + 2] = static_cast<png_byte>(p);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WritePng(const Surface& surface, const char* path) {
  if (!path || surface.width <= 0 || surface.height <= 0 ||
      surface.pixels.size() != static_cast<std::size_t>(surface.width) * static_cast<std::size_t>(surface.height)) {
    return false;
  }
  std::FILE* file = std::fopen(path, "wb");
  if (!file) return false;
  std::vector<png_byte> row(3 * static_cast<std::size_t>(surface.width));
  const bool ok = WriteRows(file, surface, row);
  return std::fclose(file) == 0 && ok;
}

}  // namespace platform
