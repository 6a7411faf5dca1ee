#include "support/in_directory.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace testing_support {

InDirectory::InDirectory(const std::string& dir) : old_(std::filesystem::current_path().string()) {
  std::error_code ec;
  std::filesystem::current_path(dir, ec);
  if (ec) throw std::runtime_error("cannot enter " + dir);
}

InDirectory::~InDirectory() {
  std::error_code ec;
  std::filesystem::current_path(old_, ec);
  if (ec) std::perror("chdir back");
}

}  // namespace testing_support
