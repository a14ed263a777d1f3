#include "tools/batch/engine/huge_page_floats.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

}  // namespace

HugePageFloats::HugePageFloats(std::size_t count) {
  const std::size_t pages = std::max<std::size_t>(1, (count * sizeof(float) + kHugePage - 1) / kHugePage);
  void* memory = std::aligned_alloc(kHugePage, pages * kHugePage);
  if (memory == nullptr) throw std::bad_alloc();
  // Only advice: without it, or where it is refused, the buffer works the same in small pages.
  madvise(memory, pages * kHugePage, MADV_HUGEPAGE);
  values_.reset(static_cast<float*>(memory));
}

void HugePageFloats::Free::operator()(float* values) const { std::free(values); }
