// The process's working directory moved for a scope and put back after it, so that a
// program's entry runs in-process as the program runs in its own folder: its relative
// names and its messages stay as they are.
#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

class InDirectory {
 public:
  explicit InDirectory(const std::string& dir) : before_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~InDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(before_, ignored);
  }
  InDirectory(const InDirectory&) = delete;
  InDirectory& operator=(const InDirectory&) = delete;

 private:
  std::filesystem::path before_;
};

}  // namespace testing_support
