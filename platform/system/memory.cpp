// Global and local memory blocks in handle tables. Blocks never move, so a lock only counts;
// the limit on one block's size and the pointer-to-block lookup for the picture operations live here.
#include "platform/api/memory.h"

#include <cstring>
#include <memory>
#include <new>

#include "platform/system/handle_table.h"

namespace {

// A block larger than this is refused, as a full memory would refuse it (the picture is far smaller).
constexpr DWORD kMaxBlockBytes = 64u << 20;
// One more lock would wrap the count.
constexpr std::uint16_t kMaxLocks = 0xFFFF;

struct Block {
  std::unique_ptr<std::uint8_t[]> bytes;
  DWORD size = 0;
  std::uint16_t locks = 0;
};

struct Memory {
  platform::HandleTable<Block, platform::HandleKind::Global> global;
  platform::HandleTable<Block, platform::HandleKind::Local> local;
};

// Lives to the end of the process: a global object may free its block from its destructor, after
// function-local statics made later than it are gone.
Memory& State() {
  static Memory* memory = new Memory;
  return *memory;
}

template <typename Table>
std::uint16_t Alloc(Table& table, UINT flags, DWORD bytes) {
  if (bytes > kMaxBlockBytes) return 0;
  Block block;
  // One byte at least, so every live block has an address of its own.
  const std::size_t n = bytes == 0 ? 1 : bytes;
  block.bytes.reset(new (std::nothrow) std::uint8_t[n]);
  if (!block.bytes) return 0;
  if (flags & GMEM_ZEROINIT) std::memset(block.bytes.get(), 0, n);
  block.size = bytes;
  return table.Add(std::move(block));
}

template <typename Table>
void* Lock(Table& table, std::uint16_t mem) {
  Block* b = table.Find(mem);
  if (!b || b->locks == kMaxLocks) return nullptr;
  ++b->locks;
  return b->bytes.get();
}

// True while the block stays locked.
template <typename Table>
bool Unlock(Table& table, std::uint16_t mem) {
  Block* b = table.Find(mem);
  if (!b || b->locks == 0) return false;
  --b->locks;
  return b->locks != 0;
}

// Freed even while locked, as the desktop does; pointers into it then count as outside our blocks.
template <typename Table>
std::uint16_t Free(Table& table, std::uint16_t mem) {
  return table.Remove(mem) ? 0 : mem;
}

template <typename Table>
DWORD AvailableIn(Table& table, const std::uint8_t* p) {
  DWORD found = 0;
  table.ForEach([&](std::uint16_t, Block& b) {
    const std::uint8_t* begin = b.bytes.get();
    if (p >= begin && p < begin + b.size) found = static_cast<DWORD>(begin + b.size - p);
  });
  return found;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) { return Alloc(State().global, flags, bytes); }
void* GlobalLock(HGLOBAL mem) { return Lock(State().global, mem); }
BOOL GlobalUnlock(HGLOBAL mem) { return Unlock(State().global, mem); }
HGLOBAL GlobalFree(HGLOBAL mem) { return Free(State().global, mem); }
DWORD GlobalSize(HGLOBAL mem) {
  const Block* b = State().global.Find(mem);
  return b ? b->size : 0;
}

HLOCAL LocalAlloc(UINT flags, UINT bytes) { return Alloc(State().local, flags, bytes); }
void* LocalLock(HLOCAL mem) { return Lock(State().local, mem); }
BOOL LocalUnlock(HLOCAL mem) { return Unlock(State().local, mem); }
HLOCAL LocalFree(HLOCAL mem) { return Free(State().local, mem); }

namespace platform {
DWORD BytesAvailableAt(const void* p) {
  if (!p) return 0;
  const auto* q = static_cast<const std::uint8_t*>(p);
  const DWORD g = AvailableIn(State().global, q);
  return g != 0 ? g : AvailableIn(State().local, q);
}
}  // namespace platform
