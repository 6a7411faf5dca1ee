#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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

bool IsReadOnlyFile(const std::string& hostPath) {
  struct stat st;
  if (::stat(hostPath.c_str(), &st) != 0) return false;
  // The mode bits are tested first because access() lets root write even to a file of mode 0444.
  // access() then adds files whose write bits are not for this user, and read-only file systems.
  return (st.st_mode & 0222) == 0 || ::access(hostPath.c_str(), W_OK) != 0;
}

bool SameFile(const std::string& hostPathA, const std::string& hostPathB) {
  struct stat a, b;
  if (::stat(hostPathA.c_str(), &a) != 0 || ::stat(hostPathB.c_str(), &b) != 0) return false;
  // An inode number is unique only within its device, so both must match; two hard links to one
  // file count as the same.
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::error_code ReadProblem(const std::string& hostPath) {
  struct stat st;
  if (::stat(hostPath.c_str(), &st) != 0) return {errno, std::generic_category()};
  // A directory can pass the access() test below, so it is named as a problem here.
  if (S_ISDIR(st.st_mode)) return std::make_error_code(std::errc::is_a_directory);
  if (::access(hostPath.c_str(), R_OK) != 0) return {errno, std::generic_category()};
  return {};
}

FileResult MakeDirectories(const std::string& hostPath) {
  if (hostPath.empty()) return {std::make_error_code(std::errc::no_such_file_or_directory)};
  if (IsDirectory(hostPath)) return {};
  for (size_t slash = hostPath.find('/', 1); slash != std::string::npos;
       slash = hostPath.find('/', slash + 1))
    if (!IsDirectory(hostPath.substr(0, slash))) ::mkdir(hostPath.substr(0, slash).c_str(), 0777);
  FileResult made = MakeDirectory(hostPath);
  return IsDirectory(hostPath) ? FileResult{} : made;
}

std::optional<std::vector<std::string>> DirectoryEntries(const std::string& hostDir) {
  DIR* d = ::opendir(hostDir.empty() ? "." : hostDir.c_str());
  if (!d) return std::nullopt;
  std::vector<std::string> names;
  // The names come in the order readdir() gives them, which is not sorted.
  while (struct dirent* e = ::readdir(d))
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
      names.emplace_back(e->d_name);
  ::closedir(d);
  return names;
}

bool HostHasDriveLetters() {
  return false;
}

bool HostShellExpandsWildcards() {
  return true;
}

char HostPathSeparator() {
  return '/';
}

FileResult MakeDirectory(const std::string& hostPath) {
  // 0777 less the umask, as a directory made by hand.
  if (::mkdir(hostPath.c_str(), 0777) == 0) return {};
  return {std::error_code(errno, std::generic_category())};
}

}  // namespace host
