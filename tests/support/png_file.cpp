#include "tests/support/png_file.h"

#include <optional>
#include <vector>

#include "platform/gdi/png_reader.h"
#include "tests/support/read_file.h"

namespace test_support {

platform::Surface ReadPngFile(const std::string& path) {
  // Larger than any picture a test writes; the reader's own bound is for icons.
  constexpr int kLargest = 1 << 14;
  const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
  std::optional<platform::Icon> picture = platform::DecodePng(bytes, kLargest);
  return picture ? std::move(picture->colours) : platform::Surface{};
}

}  // namespace test_support
