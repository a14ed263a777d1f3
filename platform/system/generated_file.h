// Writing the file a generator makes: the programs that regenerate a committed file by hand (the
// glyph table, the golden table).
#pragma once

#include <cstddef>
#include <cstdio>

namespace platform {

// Writes `size` bytes to `path`, replacing what was there. The program's exit status: 0, or 1
// after "`program`: cannot write `path`" on stderr when the file cannot be opened, written or closed.
inline int WriteGeneratedFile(const char* program, const char* path, const void* data, std::size_t size) {
  std::FILE* out = std::fopen(path, "wb");
  bool written = false;
  if (out) {
    written = std::fwrite(data, 1, size, out) == size;
    written = std::fclose(out) == 0 && written;
  }
  if (!written) {
    std::fprintf(stderr, "%s: cannot write %s\n", program, path);
    return 1;
  }
  return 0;
}

}  // namespace platform
