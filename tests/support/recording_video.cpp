#include "support/recording_video.h"

#include <unistd.h>

#include <filesystem>
#include <stdexcept>

namespace testing_support {

InDirectory::InDirectory(const std::string& dir) : old_(std::filesystem::current_path()) {
  if (::chdir(dir.c_str()) != 0) throw std::runtime_error("cannot enter " + dir);
}

InDirectory::~InDirectory() {
  if (::chdir(old_.c_str()) != 0) std::perror("chdir back");
}

}  // namespace testing_support
