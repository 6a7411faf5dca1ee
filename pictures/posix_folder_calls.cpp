#include <fcntl.h>
#include <pthread.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "pictures/folder_calls.h"

namespace pictures::folder_calls {

bool Move(const std::string& from, const std::string& to) {
  // A plain rename would also take the place of an empty folder that came to stand
  // under the name meanwhile; that is no loss.
  return ::rename(from.c_str(), to.c_str()) == 0;
}

bool Exchange(const std::string& a, const std::string& b) {
#if defined(__linux__) && defined(RENAME_EXCHANGE)
  return ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0;
#else
  (void)a, (void)b;
  return false;
#endif
}

std::string FollowLink(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (!resolved) return path;
  std::string followed = resolved;
  std::free(resolved);
  return followed;
}

bool HoldsCurrentFolder(const std::string& path) {
  char* folder = ::realpath(path.c_str(), nullptr);
  char* current = ::getcwd(nullptr, 0);
  bool holds = false;
  if (folder && current) {
    const std::string f = folder, c = current;
    holds = c == f || f == "/" ||
            (c.size() > f.size() && c.compare(0, f.size(), f) == 0 && c[f.size()] == '/');
  }
  std::free(folder);
  std::free(current);
  return holds;
}

bool RemoveAll(const std::string& path) {
  std::error_code error;
  std::filesystem::remove_all(path, error);
  return !error;
}

NativePath Native(const std::string& path) {
  return path;
}

void RemoveFileNow(const NativePath& path) {
  ::unlink(path.c_str());
}

void RemoveEmptyFolderNow(const NativePath& path) {
  ::rmdir(path.c_str());
}

void WithSignalsHeld(const std::function<void()>& steps) {
  sigset_t held, saved;
  sigemptyset(&held);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&held, sig);
  ::pthread_sigmask(SIG_BLOCK, &held, &saved);
  try {
    steps();
  } catch (...) {
    ::pthread_sigmask(SIG_SETMASK, &saved, nullptr);
    throw;
  }
  ::pthread_sigmask(SIG_SETMASK, &saved, nullptr);
}

}  // namespace pictures::folder_calls
