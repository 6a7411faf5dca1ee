#include <sys/stat.h>

#include "host/core/file_info.h"

namespace host {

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
