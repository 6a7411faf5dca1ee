// Replacing files on POSIX hosts: the temporary file is unnamed (O_TMPFILE) where the
// system and the file system offer it, and named through /proc/self/fd when complete;
// elsewhere it is created under its temporary name. A replaced file keeps its mode.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include "host/core/file_info.h"
#include "host/core/replace_file_system.h"

namespace host::replacing {
namespace {

FileResult FromErrno() {
  return {std::error_code(errno, std::generic_category())};
}
FileResult Errc(std::errc e) {
  return {std::make_error_code(e)};
}

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// Follows a chain of symbolic links to the name it ends at, which need not exist (a
// dangling link names the file to create).
FileResult FollowLinks(std::string& path) {
  for (int depth = 0; depth < 40; ++depth) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return {};
    std::string to(4096, '\0');
    ssize_t n = ::readlink(path.c_str(), to.data(), to.size());
    if (n < 0) return FromErrno();
    if (static_cast<size_t>(n) >= to.size()) return Errc(std::errc::filename_too_long);
    to.resize(static_cast<size_t>(n));
    path = (!to.empty() && to[0] == '/') ? to : DirectoryOf(path) + to;
  }
  return Errc(std::errc::too_many_symbolic_link_levels);
}

// Hands all n bytes to put, which writes a part and returns how many it wrote, as
// write() does; a write interrupted by a signal goes on.
template <typename Put>
FileResult WriteAll(const void* data, size_t n, Put put) {
  const auto* p = static_cast<const uint8_t*>(data);
  while (n > 0) {
    ssize_t done = put(p, n);
    if (done < 0 && errno == EINTR) continue;
    if (done < 0) return FromErrno();
    if (done == 0) return Errc(std::errc::io_error);
    p += done;
    n -= static_cast<size_t>(done);
  }
  return {};
}

// An unnamed file is named by linking its /proc/self/fd entry, which needs no privilege
// (linkat's AT_EMPTY_PATH does).
bool CanNameUnnamedFiles() {
  static const bool can = ::access("/proc/self/fd", X_OK) == 0;
  return can;
}

sigset_t signals_before;

}  // namespace

const char kSeparators[] = "/";

FileResult Inspect(std::string& path, Existing existing, Target& target) {
  if (existing == Existing::kFollow)
    if (FileResult followed = FollowLinks(path); !followed) return followed;
  struct stat st;
  target = {};
  if (::lstat(path.c_str(), &st) != 0) return {};
  if (S_ISDIR(st.st_mode)) {
    target.standing = Standing::kDirectory;
  } else if (S_ISREG(st.st_mode)) {
    target.standing = IsReadOnlyFile(path) ? Standing::kReadOnlyFile : Standing::kFile;
    target.mode = st.st_mode & 07777;
  } else {
    // A device or a FIFO cannot be replaced by renaming; a socket cannot be opened and
    // fails in OpenInPlace with the system's reason.
    target.standing = existing == Existing::kFollow ? Standing::kDevice : Standing::kOther;
  }
  return {};
}

FileResult OpenInPlace(const std::string& path, int& fd) {
  fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  return fd < 0 ? FromErrno() : FileResult{};
}

int OpenUnnamed(const std::string& path, const Target& target) {
#ifdef O_TMPFILE
  if (!CanNameUnnamedFiles()) return -1;
  const std::string dir = DirectoryOf(path);
  // A new file gets the usual 0666 less the umask (applied by open).
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd >= 0) KeepMode(fd, target);
  return fd;
#else
  (void)path;
  (void)target;
  return -1;
#endif
}

FileResult LinkUnnamed(int fd, const std::string& name, const std::string& over) {
  // The descriptor itself where the system lets this process link it (the privilege to
  // look up any file), else its /proc/self/fd entry: one call less in the moment that
  // a kill would leave the name behind.
  static bool emptyPath = true;
  int linked = -1;
  if (emptyPath) {
    linked = ::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH);
    if (linked != 0 && (errno == ENOENT || errno == EPERM || errno == EINVAL)) emptyPath = false;
  }
  if (!emptyPath) {
    char self[64];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    linked = ::linkat(AT_FDCWD, self, AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
  }
  if (linked != 0) return FromErrno();
  if (over.empty() || ::rename(name.c_str(), over.c_str()) == 0) return {};
  FileResult failed = FromErrno();
  ::unlink(name.c_str());
  return failed;
}

void KeepMode(int fd, const Target& target) {
  if (target.standing == Standing::kFile) ::fchmod(fd, target.mode);
}

FileResult OpenNew(const std::string& name, const Target& target, int& fd) {
  fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return FromErrno();
  KeepMode(fd, target);
  return {};
}

FileResult Write(int fd, const void* data, size_t n) {
  return WriteAll(data, n, [fd](const uint8_t* p, size_t left) { return ::write(fd, p, left); });
}

FileResult WriteAt(int fd, int64_t offset, const void* data, size_t n) {
  return WriteAll(data, n, [fd, &offset](const uint8_t* p, size_t left) {
    ssize_t put = ::pwrite(fd, p, left, static_cast<off_t>(offset));
    if (put > 0) offset += put;
    return put;
  });
}

FileResult Sync(int fd) {
  return ::fsync(fd) != 0 ? FromErrno() : FileResult{};
}

void StartWriteBack(int fd, int64_t offset, int64_t n) {
#ifdef __linux__
  // Only a hint: a file system that cannot do it writes the bytes back later.
  ::sync_file_range(fd, static_cast<off_t>(offset), static_cast<off_t>(n), SYNC_FILE_RANGE_WRITE);
#else
  (void)fd;
  (void)offset;
  (void)n;
#endif
}

FileResult Close(int fd) {
  return ::close(fd) != 0 ? FromErrno() : FileResult{};
}

FileResult CloseAndMove(int fd, const std::string& temp, const std::string& target, bool replace) {
  if (FileResult closed = Close(fd); !closed) return closed;
  if (replace) return ::rename(temp.c_str(), target.c_str()) != 0 ? FromErrno() : FileResult{};
  // link() fails rather than replace a file that appeared meanwhile.
  if (::link(temp.c_str(), target.c_str()) != 0) return FromErrno();
  ::unlink(temp.c_str());
  return {};
}

void RemoveNamed(const char* path) {
  ::unlink(path);
}

void HoldEndingSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&set, sig);
  ::sigprocmask(SIG_BLOCK, &set, &signals_before);
}

void ReleaseEndingSignals() {
  ::sigprocmask(SIG_SETMASK, &signals_before, nullptr);
}

uint64_t ProcessId() {
  return static_cast<uint64_t>(::getpid());
}

}  // namespace host::replacing
