// The process: its module path and the millisecond clock.
#pragma once

#include "platform/api/types.h"

// The executable's full path, truncated to fit `size` with its NUL; the length copied, 0 on error.
std::int16_t GetModuleFileName(HINSTANCE instance, LPSTR buffer, std::int16_t size);
// Milliseconds since the system started, wrapping at 2^32; the virtual clock when one is in use.
DWORD GetTickCount();

namespace platform {
// True when tick `a` comes before tick `b`, across the clock's wrap (the two within 2^31 ms).
inline bool TickBefore(DWORD a, DWORD b) { return static_cast<std::int32_t>(a - b) < 0; }

// Tests drive time by hand: from here on GetTickCount returns `startMs` until advanced.
void UseVirtualClock(DWORD startMs);
void AdvanceVirtualClock(DWORD ms);
void UseRealClock();
bool UsingVirtualClock();
}  // namespace platform
