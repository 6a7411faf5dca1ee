#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <random>

#include "host/core/exit_hooks.h"
#include "host/core/replace_file.h"

namespace host {
namespace {

FileResult FromErrno() {
  return {std::error_code(errno, std::generic_category())};
}
FileResult Errc(std::errc e) {
  return {std::make_error_code(e)};
}

// Temporary files still open, removed by a signal or an early exit. Fixed storage so
// that the signal hook needs no allocation.
constexpr int kSlots = 8;
char pending[kSlots][4096];
volatile sig_atomic_t pending_used[kSlots];

void RemovePending() {
  for (int i = 0; i < kSlots; ++i)
    if (pending_used[i]) {
      ::unlink(pending[i]);
      pending_used[i] = 0;
    }
}

// The slot that now holds path; -1 when every slot is taken or the path does not fit:
// the temporary file must then go at once, as nothing would remove it on a signal.
int Remember(const std::string& path) {
  if (path.size() >= sizeof pending[0]) return -1;
  for (int i = 0; i < kSlots; ++i)
    if (!pending_used[i]) {
      std::memcpy(pending[i], path.c_str(), path.size() + 1);
      pending_used[i] = 1;
      AddExitHook(RemovePending, true);
      return i;
    }
  return -1;
}

void Forget(int slot) {
  if (slot >= 0) pending_used[slot] = 0;
}

// The signals that end a program through its exit hooks, blocked for the object's life.
class HeldSignals {
 public:
  HeldSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&set, sig);
    ::sigprocmask(SIG_BLOCK, &set, &before_);
  }
  ~HeldSignals() { ::sigprocmask(SIG_SETMASK, &before_, nullptr); }
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

 private:
  sigset_t before_;
};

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

}  // namespace

FileResult ReplacingFile::CreateAtHostPath(const std::string& hostPath, Existing existing) {
  Abandon();
  if (hostPath.empty()) return Errc(std::errc::no_such_file_or_directory);
  target_ = hostPath;
  if (existing == Existing::kFollow)
    if (FileResult followed = FollowLinks(target_); !followed) return followed;
  // A new file gets the usual 0666 less the umask (applied by open); a replaced file
  // keeps its own mode.
  struct stat st;
  bool keepMode = false;
  if (::lstat(target_.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return Errc(std::errc::is_a_directory);
    if (existing == Existing::kFollow && !S_ISREG(st.st_mode)) {
      // A device or a FIFO cannot be replaced by renaming; a socket cannot be opened
      // and fails here with the system's reason.
      int fd = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
      if (fd < 0) return FromErrno();
      fd_ = fd;
      inPlace_ = true;
      return {};
    }
    keepMode = S_ISREG(st.st_mode);
  }
  size_t slash = target_.find_last_of('/');
  std::string leaf = slash == std::string::npos ? target_ : target_.substr(slash + 1);
  static std::mt19937_64 names(std::random_device{}() ^ static_cast<uint64_t>(::getpid()));
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = DirectoryOf(target_) + "." + leaf + ".tmp";
    for (int i = 0; i < 6; ++i) name.push_back(kLetters[names() % (sizeof kLetters - 1)]);
    // A signal that arrived while the file was being created would be handled before
    // its name is remembered, and leave it behind: such signals wait until it is.
    HeldSignals held;
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return FromErrno();
    }
    int slot = Remember(name);
    if (slot < 0) {
      ::close(fd);
      ::unlink(name.c_str());
      return Errc(name.size() >= sizeof pending[0] ? std::errc::filename_too_long
                                                   : std::errc::too_many_files_open);
    }
    if (keepMode) ::fchmod(fd, st.st_mode & 07777);
    fd_ = fd;
    temp_ = name;
    slot_ = slot;
    return {};
  }
  return Errc(std::errc::file_exists);
}

FileResult ReplacingFile::Write(const void* data, size_t n) {
  if (fd_ < 0) return Errc(std::errc::bad_file_descriptor);
  return WriteAll(data, n, [this](const uint8_t* p, size_t left) { return ::write(fd_, p, left); });
}

FileResult ReplacingFile::WriteAt(int64_t offset, const void* data, size_t n) {
  if (fd_ < 0) return Errc(std::errc::bad_file_descriptor);
  if (offset < 0) return Errc(std::errc::invalid_argument);
  return WriteAll(data, n, [this, &offset](const uint8_t* p, size_t left) {
    ssize_t put = ::pwrite(fd_, p, left, static_cast<off_t>(offset));
    if (put > 0) offset += put;
    return put;
  });
}

FileResult ReplacingFile::Finish(Flush flush, bool replace) {
  if (fd_ < 0) return Errc(std::errc::bad_file_descriptor);
  FileResult result;
  if (inPlace_) {
    // Nothing to flush or rename: a device or FIFO has taken the bytes as they came.
    if (::close(fd_) != 0) result = FromErrno();
    fd_ = -1;
    inPlace_ = false;
    if (result && !replace) result = Errc(std::errc::file_exists);
    return result;
  }
  if (flush == Flush::kDurable && ::fsync(fd_) != 0) result = FromErrno();
  if (::close(fd_) != 0 && result) result = FromErrno();
  fd_ = -1;
  if (result) {
    if (replace) {
      if (::rename(temp_.c_str(), target_.c_str()) != 0) result = FromErrno();
    } else if (::link(temp_.c_str(), target_.c_str()) != 0) {
      // link() fails rather than replace a file that appeared meanwhile.
      result = FromErrno();
    }
  }
  if (!result || !replace) ::unlink(temp_.c_str());
  Forget(slot_);
  slot_ = -1;
  temp_.clear();
  return result;
}

void ReplacingFile::Abandon() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  inPlace_ = false;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
  Forget(slot_);
  slot_ = -1;
}

}  // namespace host
