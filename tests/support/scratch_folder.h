// A folder of the running test's own: made empty when the test asks for it, removed with
// everything in it when the test is done. One naming for every test:
// TempDir()/tarnwick_SUITE_TEST[_TAG]_XXXXXX, unique however many runs share the folder above.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace test_support {

class ScratchFolder {
 public:
  // `tag` tells apart two folders of one test.
  explicit ScratchFolder(std::string_view tag = {});
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // The folder, ending in '/'; empty (and the test failed) when it could not be made.
  const std::string& Path() const { return path_; }
  // `name` inside the folder.
  std::string operator+(std::string_view name) const { return path_ + std::string(name); }
  // The names in the folder, sorted.
  std::vector<std::string> Names() const;

 private:
  std::string path_;
};

}  // namespace test_support
