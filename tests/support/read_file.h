// A whole file read at once, for tests that compare what a program wrote or what is committed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

// The file's bytes; empty when it cannot be read.
std::vector<std::uint8_t> ReadFileBytes(const std::string& path);
// The same as text.
std::string ReadFileText(const std::string& path);

}  // namespace test_support
