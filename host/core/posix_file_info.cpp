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

bool PathExists(const std::string& hostPath) {
  struct stat st;
  return ::lstat(hostPath.c_str(), &st) == 0;
}

bool MakeDirectories(const std::string& hostPath) {
  if (hostPath.empty() || IsDirectory(hostPath)) return !hostPath.empty();
  for (size_t slash = hostPath.find('/', 1); slash != std::string::npos;
       slash = hostPath.find('/', slash + 1))
    if (!IsDirectory(hostPath.substr(0, slash))) ::mkdir(hostPath.substr(0, slash).c_str(), 0777);
  ::mkdir(hostPath.c_str(), 0777);
  return IsDirectory(hostPath);
}

}  // namespace host
