#include "host/core/replace_file.h"

#include <csignal>
#include <cstring>
#include <random>
#include <utility>

#include "host/core/dos_files.h"
#include "host/core/exit_hooks.h"
#include "host/core/replace_file_system.h"

namespace host {
namespace {

using namespace replacing;

FileResult Errc(std::errc e) {
  return {std::make_error_code(e)};
}

// Named temporary files still open, removed by a signal or an early exit. Fixed
// storage, so that the signal hook needs no allocation.
constexpr int kSlots = 8;
char pending[kSlots][4096];
volatile sig_atomic_t pending_used[kSlots];

void RemovePending() {
  for (int i = 0; i < kSlots; ++i)
    if (pending_used[i]) {
      RemoveNamed(pending[i]);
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

class HeldSignals {
 public:
  HeldSignals() { HoldEndingSignals(); }
  ~HeldSignals() { ReleaseEndingSignals(); }
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;
};

// A fresh name beside target: ".LEAF.tmpXXXXXX".
std::string TemporaryName(const std::string& target) {
  static std::mt19937_64 names(std::random_device{}() ^ ProcessId());
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  const size_t sep = target.find_last_of(kSeparators);
  std::string name = sep == std::string::npos
                         ? "." + target + ".tmp"
                         : target.substr(0, sep + 1) + "." + target.substr(sep + 1) + ".tmp";
  for (int i = 0; i < 6; ++i) name.push_back(kLetters[names() % (sizeof kLetters - 1)]);
  return name;
}

// Calls attempt with fresh temporary names for target until one is free: attempt
// returns std::errc::file_exists for a name that is taken.
template <typename Attempt>
FileResult OnAFreshName(const std::string& target, Attempt&& attempt) {
  for (int i = 0; i < 100; ++i)
    if (FileResult r = attempt(TemporaryName(target)); r.error != std::errc::file_exists) return r;
  return Errc(std::errc::file_exists);
}

// Why what stands under a name must stay as it is; success when it may be replaced.
FileResult Refusal(const Target& target) {
  switch (target.standing) {
    case Standing::kDirectory:
      return Errc(std::errc::is_a_directory);
    case Standing::kReadOnlyFile:
      return {RefusalError(FileRefusal::kReadOnly)};
    case Standing::kDosDeviceName:
      return {RefusalError(FileRefusal::kDosDeviceName)};
    default:
      return {};
  }
}

// The name that the unnamed file fd was to take without a lookup is taken after all:
// what stands there now meets the rules of Create. std::errc::file_exists when it may
// be replaced, after a file's mode passed to fd.
FileResult MayReplace(int fd, const std::string& target) {
  std::string path = target;
  Target standing;
  if (FileResult inspected = Inspect(path, Existing::kReplace, standing); !inspected)
    return inspected;
  if (FileResult refused = Refusal(standing); !refused) return refused;
  KeepMode(fd, standing);
  return Errc(std::errc::file_exists);
}

// Puts the complete unnamed file under target and closes it. It takes the target's name
// when nothing stands there, in one call that either names the whole file or leaves
// nothing; otherwise it gets a temporary name that is at once renamed over the target,
// while the signals wait: only a kill in that moment leaves it behind. taken says that
// something stood under the name when the file was created, unlooked that nobody looked.
FileResult PublishUnnamed(int fd, const std::string& target, bool replace, bool taken,
                          bool unlooked) {
  FileResult result = replace && taken ? Errc(std::errc::file_exists) : LinkUnnamed(fd, target, "");
  if (replace && unlooked && result.error == std::errc::file_exists)
    result = MayReplace(fd, target);
  if (replace && result.error == std::errc::file_exists) {
    HeldSignals held;
    result = OnAFreshName(target,
                          [&](const std::string& name) { return LinkUnnamed(fd, name, target); });
  }
  if (FileResult closed = Close(fd); result && !closed) result = closed;
  return result;
}

}  // namespace

ReplacingFile::~ReplacingFile() {
  Abandon();
}

FileResult ReplacingFile::Create(const std::string& target) {
  if (target.empty()) return Errc(std::errc::no_such_file_or_directory);
  return CreateAtHostPath(ResolveDosNameForCreate(target), Existing::kFollow);
}

FileResult ReplacingFile::CreateAtHostPath(const std::string& hostPath, Existing existing) {
  return Open(hostPath, existing, false);
}

FileResult ReplacingFile::CreateAtFreeHostPath(const std::string& hostPath) {
  return Open(hostPath, Existing::kReplace, true);
}

FileResult ReplacingFile::Open(const std::string& hostPath, Existing existing, bool seenFree) {
  Abandon();
  if (hostPath.empty()) return Errc(std::errc::no_such_file_or_directory);
  target_ = hostPath;
  if (seenFree) {
    fd_ = OpenUnnamed(target_, Target{});
    if (fd_ >= 0) {
      unlooked_ = true;
      return {};
    }
  }
  Target target;
  if (FileResult inspected = Inspect(target_, existing, target); !inspected) return inspected;
  if (FileResult refused = Refusal(target); !refused) return refused;
  if (target.standing == Standing::kDevice) {
    if (FileResult opened = OpenInPlace(target_, fd_); !opened) return opened;
    inPlace_ = true;
    return {};
  }
  taken_ = target.standing != Standing::kNothing;
  // A directory that cannot hold an unnamed file now will not a moment later.
  if (!seenFree) fd_ = OpenUnnamed(target_, target);
  if (fd_ >= 0) return {};
  return OnAFreshName(target_, [&](std::string name) -> FileResult {
    // A signal that came between the file's creation and the remembering of its name
    // would leave it behind.
    HeldSignals held;
    int fd = -1;
    if (FileResult opened = OpenNew(name, target, fd); !opened) return opened;
    const int slot = Remember(name);
    if (slot < 0) {
      Close(fd);
      RemoveNamed(name.c_str());
      return Errc(name.size() >= sizeof pending[0] ? std::errc::filename_too_long
                                                   : std::errc::too_many_files_open);
    }
    fd_ = fd;
    temp_ = std::move(name);
    slot_ = slot;
    return {};
  });
}

FileResult ReplacingFile::Write(const void* data, size_t n) {
  if (fd_ < 0) return Errc(std::errc::bad_file_descriptor);
  FileResult result = replacing::Write(fd_, data, n);
  if (result) Appended(static_cast<int64_t>(n));
  return result;
}

// A file that replaces another is written back to disk as it grows: ext4 starts that
// at the rename anyway, so that a crash cannot leave an empty file under the name, and
// the freeing of the replaced file's blocks (a discard, on a disk mounted with them)
// then waits behind all of its writes. Started as the bytes come, most are on disk by
// then: a 4 MB level replaced 2 ms sooner.
void ReplacingFile::Appended(int64_t n) {
  constexpr int64_t kWriteBackStep = 256 << 10;
  appended_ += n;
  if (taken_ && !inPlace_ && appended_ - writtenBack_ >= kWriteBackStep) {
    StartWriteBack(fd_, writtenBack_, appended_ - writtenBack_);
    writtenBack_ = appended_;
  }
}

FileResult ReplacingFile::WriteAt(int64_t offset, const void* data, size_t n) {
  if (fd_ < 0) return Errc(std::errc::bad_file_descriptor);
  if (offset < 0) return Errc(std::errc::invalid_argument);
  return replacing::WriteAt(fd_, offset, data, n);
}

FileResult ReplacingFile::Commit(Flush flush) {
  return Finish(flush, true);
}

FileResult ReplacingFile::CommitNew(Flush flush) {
  return Finish(flush, false);
}

FileResult ReplacingFile::Finish(Flush flush, bool replace) {
  if (fd_ < 0) return Errc(std::errc::bad_file_descriptor);
  const int fd = fd_;
  fd_ = -1;
  if (inPlace_) {
    // Nothing to flush or rename: a device or FIFO has taken the bytes as they came.
    inPlace_ = false;
    FileResult result = Close(fd);
    if (result && !replace) result = Errc(std::errc::file_exists);
    return result;
  }
  FileResult result;
  if (flush == Flush::kDurable) result = Sync(fd);
  if (temp_.empty()) {
    if (!result) {
      Close(fd);
      return result;
    }
    return PublishUnnamed(fd, target_, replace, taken_, std::exchange(unlooked_, false));
  }
  if (result)
    result = CloseAndMove(fd, temp_, target_, replace);
  else
    Close(fd);
  if (!result) RemoveNamed(temp_.c_str());
  Forget(slot_);
  slot_ = -1;
  temp_.clear();
  return result;
}

void ReplacingFile::Abandon() {
  if (fd_ >= 0) Close(fd_);
  fd_ = -1;
  inPlace_ = false;
  taken_ = false;
  unlooked_ = false;
  appended_ = writtenBack_ = 0;
  if (!temp_.empty()) RemoveNamed(temp_.c_str());
  temp_.clear();
  Forget(slot_);
  slot_ = -1;
}

}  // namespace host
