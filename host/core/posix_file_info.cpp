#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/core/file_info.h"

namespace host {

bool SameFile(const std::string& hostPathA, const std::string& hostPathB) {
  struct stat a, b;
  if (::stat(hostPathA.c_str(), &a) != 0 || ::stat(hostPathB.c_str(), &b) != 0) return false;
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool IsDirectory(const std::string& hostPath) {
  struct stat st;
  return ::stat(hostPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsReadOnlyFile(const std::string& hostPath) {
  struct stat st;
  if (::stat(hostPath.c_str(), &st) != 0) return false;
  return (st.st_mode & 0222) == 0 || ::access(hostPath.c_str(), W_OK) != 0;
}

std::error_code ReadProblem(const std::string& hostPath) {
  struct stat st;
  if (::stat(hostPath.c_str(), &st) != 0) return {errno, std::generic_category()};
  if (S_ISDIR(st.st_mode)) return std::make_error_code(std::errc::is_a_directory);
  if (::access(hostPath.c_str(), R_OK) != 0) return {errno, std::generic_category()};
  return {};
}

}  // namespace host
