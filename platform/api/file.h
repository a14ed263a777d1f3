// Files, opened by path and read in pieces, over POSIX.
#pragma once

#include "platform/api/types.h"

inline constexpr std::int16_t OF_READ = 0;
inline constexpr std::int16_t OF_WRITE = 1;
inline constexpr std::int16_t OF_READWRITE = 2;

// HFILE_ERROR when the file cannot be opened, with errno saying why. Only regular files open,
// and never block: a directory fails with EISDIR, a FIFO, device or socket with ENODEV.
HFILE _lopen(LPCSTR path, std::int16_t mode);
// Bytes read, or (UINT)-1 on error.
UINT _lread(HFILE file, void* buffer, UINT count);
// origin 0 = start, 1 = current, 2 = end; the new position, or -1 on error.
LONG _llseek(HFILE file, LONG offset, std::int16_t origin);
// 0 on success, HFILE_ERROR on error.
HFILE _lclose(HFILE file);
