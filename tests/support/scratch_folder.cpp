/*
 * Makes a uniquely named folder for the running gtest test and removes it, contents included, on
 * destruction. The constructor sets path_ only once mkdtemp has succeeded, so an empty path_ marks
 * failure and the destructor then deletes nothing.
 */
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>

namespace test_support {

ScratchFolder::ScratchFolder(std::string_view tag) {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = test ? std::string(test->test_suite_name()) + "_" + test->name() : "outside_a_test";
  if (!tag.empty()) name += "_" + std::string(tag);
  // Parameterised tests carry '/' in their names, which would otherwise point into parent folders
  // that do not exist.
  std::replace(name.begin(), name.end(), '/', '_');
  std::string pattern = ::testing::TempDir() + "tarnwick_" + name + "_XXXXXX";
  // mkdtemp overwrites the six X's in place, so pattern holds the real name afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "cannot make a scratch folder " << pattern;
    return;
  }
  // As an ordinary new folder is (mkdtemp's 0700 would shut out a child run as another user).
  std::error_code ignored;
  std::filesystem::permissions(pattern,
                               std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                   std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                   std::filesystem::perms::others_exec,
                               ignored);
  path_ = pattern + "/";
}

ScratchFolder::~ScratchFolder() {
  if (path_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> ScratchFolder::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no specified order.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace test_support
