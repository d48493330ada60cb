#pragma once
// A folder of one test's own under the temp folder: its name is made unique by mkdtemp, so
// tests that run at the same time (ctest -j, several suites at once) never share a file.
// The folder and everything in it go when the object does.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cctype>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace kb::test {

class TempDir {
 public:
  /// `label` goes into the folder's name to tell which test left it (when one survives a
  /// crash); by default the name of the running test.
  explicit TempDir(std::string label = "") {
    if (label.empty()) {
      const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
      label = info ? std::string(info->test_suite_name()) + "-" + info->name() : "test";
    }
    for (char& c : label)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') c = '_';
    if (label.size() > 60) label.resize(60);
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("kerbside-" + label + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
      throw std::runtime_error("cannot make a temp folder like " + pattern);
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  /// The path of `name` inside the folder.
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace kb::test
