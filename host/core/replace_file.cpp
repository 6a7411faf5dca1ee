#include "host/core/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <random>
#include <vector>

#include "host/core/dos_files.h"
#include "host/core/exit_hooks.h"

namespace host {
namespace {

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

}  // namespace

ReplacingFile::~ReplacingFile() {
  Abandon();
}

bool ReplacingFile::Create(const std::string& target) {
  if (target.empty()) return false;
  return CreateAtHostPath(ResolveDosNameForCreate(target));
}

bool ReplacingFile::CreateAtHostPath(const std::string& hostPath) {
  Abandon();
  if (hostPath.empty()) return false;
  target_ = hostPath;
  // A new file gets the usual 0666 less the umask (applied by open); a replaced file
  // keeps its own mode.
  struct stat st;
  bool keepMode = false;
  if (::stat(target_.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return false;
    keepMode = true;
  }
  size_t slash = target_.find_last_of('/');
  std::string dir = slash == std::string::npos ? "" : target_.substr(0, slash + 1);
  std::string leaf = slash == std::string::npos ? target_ : target_.substr(slash + 1);
  static std::mt19937_64 names(std::random_device{}() ^ static_cast<uint64_t>(::getpid()));
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = dir + "." + leaf + ".tmp";
    for (int i = 0; i < 6; ++i) name.push_back(kLetters[names() % (sizeof kLetters - 1)]);
    // A signal that arrived while the file was being created would be handled before
    // its name is remembered, and leave it behind: such signals wait until it is.
    HeldSignals held;
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    fd_ = fd;
    temp_ = name;
    slot_ = Remember(temp_);
    if (keepMode) ::fchmod(fd, st.st_mode & 07777);
    return true;
  }
  return false;
}

bool ReplacingFile::Write(const void* data, size_t n) {
  if (fd_ < 0) return false;
  const auto* p = static_cast<const uint8_t*>(data);
  while (n > 0) {
    ssize_t put = ::write(fd_, p, n);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    p += put;
    n -= static_cast<size_t>(put);
  }
  return true;
}

bool ReplacingFile::WriteAt(int64_t offset, const void* data, size_t n) {
  if (fd_ < 0 || offset < 0) return false;
  const auto* p = static_cast<const uint8_t*>(data);
  while (n > 0) {
    ssize_t put = ::pwrite(fd_, p, n, static_cast<off_t>(offset));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    p += put;
    n -= static_cast<size_t>(put);
    offset += put;
  }
  return true;
}

bool ReplacingFile::Commit(Flush flush) {
  if (fd_ < 0) return false;
  bool ok = flush == Flush::kNoFlush || ::fsync(fd_) == 0;
  ok = (::close(fd_) == 0) && ok;
  fd_ = -1;
  if (ok) ok = ::rename(temp_.c_str(), target_.c_str()) == 0;
  if (!ok) ::unlink(temp_.c_str());
  Forget(slot_);
  slot_ = -1;
  temp_.clear();
  return ok;
}

void ReplacingFile::Abandon() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
  Forget(slot_);
  slot_ = -1;
}

}  // namespace host
