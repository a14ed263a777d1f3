// The background picture's class: a BMP file held as a packed bitmap in one movable global block,
// its colour table turned into a palette, and painting it into a device context. Reading the file's
// bytes, the memory block itself and the drawing are the platform's.
#pragma once

#include <cstdint>

#include "platform/api/picture.h"
#include "platform/api/types.h"

using Rect = RECT;

class Dib {
 public:
  Dib() = default;
  ~Dib();
  Dib(const Dib&) = delete;
  Dib& operator=(const Dib&) = delete;

  // Nonzero on success; a second Lock does not lock again, and one Unlock ends the lock.
  std::int16_t Lock();
  std::int16_t Unlock();
  // Nonzero when a block was released.
  std::int16_t Free();
  // Reads the file at `path`; 1 when it holds a picture we can paint, 0 (and empty) otherwise.
  std::int16_t Load(const char* path);
  // Entries in the colour table; only while the lock is held.
  std::int16_t NumColors() const;
  // A palette of the colour table, 0 when none could be made.
  HPALETTE CreatePalette();
  // Draws the picture (or `source` of it, row 0 at the top) into `dest`, both defaulting to the
  // whole picture at the device context's origin; the drawing call's result, 0 when not locked.
  std::int16_t Paint(HDC dc, const Rect* dest = nullptr, const Rect* source = nullptr, HPALETTE palette = 0);

  HGLOBAL hMem = 0;
  BYTE* lpData = nullptr;
  // Why the last Load could not open its file, or ENOMEM when it had no memory for the picture
  // (an errno value); 0 otherwise.
  int openError = 0;
};

// The program's one picture, BKGND.BMP, behind the main window.
extern Dib backgroundDib;
