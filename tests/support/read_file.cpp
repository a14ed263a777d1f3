/*
 * Both readers copy raw characters through stream buffer iterators in binary mode, so whitespace
 * and line endings survive; a failed open yields an empty range.
 */
#include "tests/support/read_file.h"

#include <fstream>
#include <iterator>

namespace test_support {

std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string ReadFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace test_support
