// libpng writer: one packed row at a time, into a file or into memory.
#include "platform/gdi/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <new>
#include <vector>

namespace platform {

namespace {

// libpng calls this for the bytes of an encoding in memory. An allocation that fails becomes a
// libpng error, outside the catch, since that error leaves by longjmp.
extern "C" void AppendBytes(png_structp png, png_bytep data, png_size_t size) {
  auto* bytes = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
  bool appended = true;
  try {
    bytes->insert(bytes->end(), data, data + size);
  } catch (const std::bad_alloc&) {
    appended = false;
  }
  if (!appended) png_error(png, "out of memory");
}

extern "C" void FlushNothing(png_structp) {}

std::size_t BytesPerPixel(PngColour colour) { return colour == PngColour::Rgba ? 4 : 3; }

// libpng reports errors by longjmp; nothing with a destructor may live across it, so the row
// buffer is owned by the caller. The bytes go to `file`, or to `memory` when there is no file.
bool WriteRows(std::FILE* file, std::vector<unsigned char>* memory, const PngRows& rows,
               const PngSettings& settings, std::vector<png_byte>& row) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  if (file) {
    png_init_io(png, file);
  } else {
    png_set_write_fn(png, memory, AppendBytes, FlushNothing);
  }
  if (settings.paethFilterOnly) png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_PAETH);
  if (settings.compressionLevel) png_set_compression_level(png, *settings.compressionLevel);
  png_set_IHDR(png, info, static_cast<png_uint_32>(rows.width), static_cast<png_uint_32>(rows.height), 8,
               rows.colour == PngColour::Rgba ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < rows.height; ++y) {
    rows.fill(y, row.data());
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool Encode(std::FILE* file, std::vector<unsigned char>* memory, const PngRows& rows,
            const PngSettings& settings) {
  std::vector<png_byte> row(BytesPerPixel(rows.colour) * static_cast<std::size_t>(rows.width));
  return WriteRows(file, memory, rows, settings, row);
}

// The 0x00RRGGBB surface as RGB rows.
PngRows RowsOf(const Surface& surface) {
  return {surface.width, surface.height, PngColour::Rgb, [&surface](int y, std::uint8_t* row) {
            for (int x = 0; x < surface.width; ++x) {
              const std::uint32_t p = surface.At(x, y);
              row[3 * static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(p >> 16);
              row[3 * static_cast<std::size_t>(x) + 1] = static_cast<std::uint8_t>(p >> 8);
              row[3 * static_cast<std::size_t>(x) + 2] = static_cast<std::uint8_t>(p);
            }
          }};
}

}  // namespace

bool EncodePng(const PngRows& rows, const PngSettings& settings, std::vector<unsigned char>& bytes) {
  bytes.clear();
  if (rows.width <= 0 || rows.height <= 0 || !rows.fill) return false;
  return Encode(nullptr, &bytes, rows, settings);
}

bool WritePng(const Surface& surface, const char* path) {
  if (!path || !surface.Whole()) return false;
  std::FILE* file = std::fopen(path, "wb");
  if (!file) return false;
  const bool ok = Encode(file, nullptr, RowsOf(surface), PngSettings{});
  return std::fclose(file) == 0 && ok;
}

bool EncodePng(const Surface& surface, std::vector<unsigned char>& bytes) {
  bytes.clear();
  if (!surface.Whole()) return false;
  return Encode(nullptr, &bytes, RowsOf(surface), PngSettings{});
}

}  // namespace platform
