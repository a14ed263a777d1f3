// The Dib's life: loading a BMP file into one movable block, locking it only while an operation
// uses it, its palette and its painting. Which pictures it accepts is dib_header.cpp's call.
#include "picture/dib.h"

#include <algorithm>
#include <cerrno>

#include "picture/dib_header.h"
#include "picture/palette_record.h"
#include "platform/api/file.h"
#include "platform/api/memory.h"
#include "platform/api/paint.h"

Dib backgroundDib;

namespace {

constexpr std::int16_t kFileHeaderBytes = 14;
constexpr UINT kReadPiece = 32768;

}  // namespace

Dib::~Dib() { Free(); }

std::int16_t Dib::Lock() {
  if (hMem == 0) {
    return 0;
  }
  if (lpData != nullptr) {
    return 1;
  }
  lpData = static_cast<BYTE*>(GlobalLock(hMem));
  return lpData != nullptr ? 1 : 0;
}

std::int16_t Dib::Unlock() {
  if (lpData == nullptr) {
    return 1;
  }
  lpData = nullptr;
  if (hMem == 0) {
    return 0;
  }
  return GlobalUnlock(hMem) == 0 ? 1 : 0;
}

std::int16_t Dib::Free() {
  if (hMem == 0) {
    return 0;
  }
  Unlock();
  GlobalFree(hMem);
  hMem = 0;
  return 1;
}

std::int16_t Dib::Load(const char* path) {
  Free();
  openError = 0;
  const HFILE file = _lopen(path, OF_READ);
  if (file == HFILE_ERROR) {
    openError = errno != 0 ? errno : EIO;
    return 0;
  }
  BYTE fileHeader[kFileHeaderBytes];  // read past, never examined: the letters and offset may lie
  if (_lread(file, fileHeader, kFileHeaderBytes) != kFileHeaderBytes) {
    _lclose(file);
    return 0;
  }
  const LONG fileSize = _llseek(file, 0, 2);
  // A file too short for an information header, or larger than any picture we accept, is refused
  // before memory is taken for it.
  if (fileSize < kFileHeaderBytes + 40 || fileSize - kFileHeaderBytes > picture::kMaxPackedBytes) {
    _lclose(file);
    return 0;
  }
  const DWORD blockSize = static_cast<DWORD>(fileSize - kFileHeaderBytes);
  hMem = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, blockSize);
  if (hMem == 0) {
    // The size is one we accept, so only memory can be missing: the file may be fine.
    openError = ENOMEM;
    _lclose(file);
    return 0;
  }
  if (Lock() == 0) {
    _lclose(file);
    return 0;
  }
  _llseek(file, kFileHeaderBytes, 0);
  // Short reads are not failures: bytes no read filled stay zero, and the checks below judge them.
  DWORD done = 0;
  while (done < blockSize) {
    const UINT piece = static_cast<UINT>(std::min<DWORD>(kReadPiece, blockSize - done));
    _lread(file, lpData + done, piece);
    done += piece;
  }
  _lclose(file);
  if (!picture::IsPackedDibSound(lpData, blockSize)) {
    Free();
    return 0;
  }
  Unlock();
  return 1;
}

std::int16_t Dib::NumColors() const {
  if (lpData == nullptr) {
    return 0;
  }
  return static_cast<std::int16_t>(picture::ColourCount(picture::ReadInfoHeader(lpData)));
}

HPALETTE Dib::CreatePalette() {
  if (Lock() == 0) {
    return 0;
  }
  const BITMAPINFOHEADER header = picture::ReadInfoHeader(lpData);
  const std::int16_t n = NumColors();
  const HLOCAL record = LocalAlloc(LMEM_ZEROINIT, picture::PaletteRecordBytes(n));
  BYTE* out = record != 0 ? static_cast<BYTE*>(LocalLock(record)) : nullptr;
  if (out == nullptr) {
    if (record != 0) {
      LocalFree(record);
    }
    Unlock();
    return 0;
  }
  picture::FillPaletteRecord(lpData, header.biSize, n, out);
  const HPALETTE palette = ::CreatePalette(reinterpret_cast<const LOGPALETTE*>(out));
  LocalUnlock(record);
  LocalFree(record);
  Unlock();
  return palette;
}

std::int16_t Dib::Paint(HDC dc, const Rect* dest, const Rect* source, HPALETTE palette) {
  if (Lock() == 0) {
    return 0;
  }
  const BITMAPINFOHEADER header = picture::ReadInfoHeader(lpData);
  const auto height = static_cast<std::int16_t>(header.biHeight);
  Rect src;
  if (source != nullptr) {
    src = *source;
  } else {
    SetRect(&src, 0, 0, static_cast<std::int16_t>(header.biWidth), height);
  }
  const Rect dst = dest != nullptr ? *dest : src;

  HPALETTE kept = 0;
  if (palette != 0) {
    kept = SelectPalette(dc, palette, FALSE);
    RealizePalette(dc);
  }
  SetStretchBltMode(dc, COLORONCOLOR);

  const BYTE* bits = lpData + header.biSize + 4 * NumColors();
  const auto* info = reinterpret_cast<const BITMAPINFO*>(lpData);
  const auto dstWidth = static_cast<std::int16_t>(dst.right - dst.left);
  const auto dstHeight = static_cast<std::int16_t>(dst.bottom - dst.top);
  const auto srcWidth = static_cast<std::int16_t>(src.right - src.left);
  const auto srcHeight = static_cast<std::int16_t>(src.bottom - src.top);
  // The platform counts source rows from the bottom of the picture.
  const auto srcY = static_cast<std::int16_t>(height - src.bottom);
  std::int16_t result;
  if (dstWidth == srcWidth && dstHeight == srcHeight) {
    result = SetDIBitsToDevice(dc, dst.left, dst.top, dstWidth, dstHeight, src.left, srcY, 0,
                               static_cast<UINT>(height), bits, info, DIB_RGB_COLORS);
  } else {
    result = StretchDIBits(dc, dst.left, dst.top, dstWidth, dstHeight, src.left, srcY, srcWidth, srcHeight,
                           bits, info, DIB_RGB_COLORS, SRCCOPY);
  }
  Unlock();
  if (kept != 0) {
    SelectPalette(dc, kept, FALSE);
  }
  return result;
}
