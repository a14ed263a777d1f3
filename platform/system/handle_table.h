// Small checked ids for platform objects: a 16-bit handle packs a kind tag, a slot index and a
// generation, so a stale, foreign or made-up handle is refused instead of reaching freed memory.
// The tables hold the objects; what an object is and who may free it is left to each room.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace platform {

// Kind tags, one per table; a handle of one kind is never accepted by a table of another.
enum class HandleKind : std::uint16_t {
  Window = 0,
  Global = 1,
  Local = 2,
  DeviceContext = 3,
  Pen = 4,
  Brush = 5,
  Font = 6,
  Palette = 7,
};

// Layout, low bits first: the slot, the generation (1..127, never 0, so no handle is 0), the kind.
inline constexpr int kHandleSlotBits = 6;
inline constexpr int kHandleGenerationBits = 7;
inline constexpr int kHandleKindBits = 3;
inline constexpr int kHandleGenerationShift = kHandleSlotBits;
inline constexpr int kHandleKindShift = kHandleSlotBits + kHandleGenerationBits;
static_assert(kHandleKindShift + kHandleKindBits == 16, "a handle is 16 bits");

inline constexpr int kHandleSlots = 1 << kHandleSlotBits;
inline constexpr std::uint16_t kHandleSlotMask = kHandleSlots - 1;
inline constexpr std::uint16_t kHandleGenerationMask = (1 << kHandleGenerationBits) - 1;
inline constexpr std::uint16_t kHandleGenerations = kHandleGenerationMask;

constexpr HandleKind KindOfHandle(std::uint16_t handle) {
  return static_cast<HandleKind>(handle >> kHandleKindShift);
}

template <typename T, HandleKind kKind>
class HandleTable {
 public:
  // A fresh handle for `value`, or 0 when every slot is taken.
  std::uint16_t Add(T value) {
    for (int n = 0; n < kHandleSlots; ++n) {
      // Round-robin from the last slot used, so a freed id is not handed out again at once.
      const int i = (next_ + n) % kHandleSlots;
      Slot& s = slots_[i];
      if (s.value) continue;
      s.generation = static_cast<std::uint16_t>(s.generation % kHandleGenerations + 1);
      s.value.emplace(std::move(value));
      next_ = (i + 1) % kHandleSlots;
      return Encode(i, s.generation);
    }
    return 0;
  }

  // The live object behind `handle`, or null for 0, another kind, a stale or a bogus handle.
  T* Find(std::uint16_t handle) {
    if (handle == 0 || KindOfHandle(handle) != kKind) return nullptr;
    Slot& s = slots_[handle & kHandleSlotMask];
    const std::uint16_t generation = (handle >> kHandleGenerationShift) & kHandleGenerationMask;
    if (!s.value || s.generation != generation) return nullptr;
    return &*s.value;
  }

  bool Remove(std::uint16_t handle) {
    if (!Find(handle)) return false;
    slots_[handle & kHandleSlotMask].value.reset();
    return true;
  }

  // Calls f(handle, object) for every live object.
  template <typename F>
  void ForEach(F&& f) {
    for (int i = 0; i < kHandleSlots; ++i) {
      if (slots_[i].value) f(Encode(i, slots_[i].generation), *slots_[i].value);
    }
  }

 private:
  struct Slot {
    std::uint16_t generation = 0;
    std::optional<T> value;
  };
  static std::uint16_t Encode(int slot, std::uint16_t generation) {
    return static_cast<std::uint16_t>((static_cast<std::uint16_t>(kKind) << kHandleKindShift) |
                                      (generation << kHandleGenerationShift) | slot);
  }
  std::array<Slot, kHandleSlots> slots_{};
  int next_ = 0;
};

}  // namespace platform
