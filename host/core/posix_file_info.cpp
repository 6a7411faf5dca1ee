#include <sys/stat.h>

#include "host/core/file_info.h"

namespace host {

bool SameFile(const std::string& hostPathA, const std::string& hostPathB) {
  struct stat a, b;
  if (::stat(hostPathA.c_str(), &a) != 0 || ::stat(hostPathB.c_str(), &b) != 0) return false;
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool PathExists(const std::string& hostPath) {
  struct stat st;
  return ::stat(hostPath.c_str(), &st) == 0;
}

bool IsDirectory(const std::string& hostPath) {
  struct stat st;
  return ::stat(hostPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsRegularFile(const std::string& hostPath) {
  struct stat st;
  return ::stat(hostPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<int64_t> RegularFileSize(const std::string& hostPath) {
  struct stat st;
  if (::stat(hostPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return static_cast<int64_t>(st.st_size);
}

bool MakeDirectory(const std::string& hostPath) {
  // 0777 less the umask, as a directory made by hand.
  return ::mkdir(hostPath.c_str(), 0777) == 0;
}

}  // namespace host
