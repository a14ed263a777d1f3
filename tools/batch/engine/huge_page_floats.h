// An uninitialised array of floats in 2 MiB pages, where the kernel grants them: a large buffer then
// costs a few page faults to fill instead of thousands, and little to give back.
#pragma once

#include <cstddef>
#include <memory>

class HugePageFloats {
 public:
  explicit HugePageFloats(std::size_t count);

  float* data() const { return values_.get(); }

 private:
  struct Free {
    void operator()(float* values) const;
  };
  std::unique_ptr<float[], Free> values_;
};
