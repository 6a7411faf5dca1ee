#include <sys/stat.h>

#include "host/core/file_info.h"

namespace host {

bool SameFile(const std::string& hostPathA, const std::string& hostPathB) {
  struct stat a, b;
  if (::stat(hostPathA.c_str(), &a) != 0 || ::stat(hostPathB.c_str(), &b) != 0) return false;
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool IsDirectory(const std::string& hostPath) {
  struct stat st {};
  return ::stat(hostPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace host
