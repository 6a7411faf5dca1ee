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

bool MakeDirectory(const std::string& hostPath) {
  // 0777 less the umask, as a directory made by hand.
  return ::mkdir(hostPath.c_str(), 0777) == 0;
}

}  // namespace host
