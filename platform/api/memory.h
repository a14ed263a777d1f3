// Global and local memory blocks: movable blocks locked for use, optionally zero-filled.
#pragma once

#include "platform/api/types.h"

inline constexpr UINT GMEM_FIXED = 0x0000;
inline constexpr UINT GMEM_MOVEABLE = 0x0002;
inline constexpr UINT GMEM_ZEROINIT = 0x0040;
inline constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
inline constexpr UINT LMEM_FIXED = 0x0000;
inline constexpr UINT LMEM_MOVEABLE = 0x0002;
inline constexpr UINT LMEM_ZEROINIT = 0x0040;

// 0 when the block cannot be had (never aborts). Sizes above 64 KB work.
HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
// The block's first byte, counting one more lock; null for a bad handle.
void* GlobalLock(HGLOBAL mem);
// Counts one lock off; nonzero while the block is still locked, 0 once it is unlocked.
BOOL GlobalUnlock(HGLOBAL mem);
// 0 on success, the handle itself on failure.
HGLOBAL GlobalFree(HGLOBAL mem);
DWORD GlobalSize(HGLOBAL mem);

HLOCAL LocalAlloc(UINT flags, UINT bytes);
void* LocalLock(HLOCAL mem);
BOOL LocalUnlock(HLOCAL mem);
HLOCAL LocalFree(HLOCAL mem);

namespace platform {
// Bytes that can be read from `p` to the end of the live memory block holding it, or 0 when `p`
// lies in no block of ours. Lets the picture operations refuse to read past what they were given.
DWORD BytesAvailableAt(const void* p);
}  // namespace platform
