// Replacing files on Windows: the temporary file is made beside the target and moved
// over it with MoveFileExW (replace, write through) once complete; a durable commit
// flushes it with FlushFileBuffers first. A read-only target is replaced and stays
// read-only, as the mode of a replaced file is kept elsewhere.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <csignal>
#include <cstring>
#include <random>
#include <vector>

#include "host/core/exit_hooks.h"
#include "host/core/replace_file.h"
#include "host/core/windows_file_error.h"
#include "host/core/windows_text.h"

namespace host {
namespace {

// Temporary files still open, removed on Ctrl-C or an early exit. Fixed storage so that
// the console handler needs no allocation.
constexpr int kSlots = 8;
wchar_t pending[kSlots][4096];
volatile sig_atomic_t pending_used[kSlots];

void RemovePending() {
  for (int i = 0; i < kSlots; ++i)
    if (pending_used[i]) {
      ::DeleteFileW(pending[i]);
      pending_used[i] = 0;
    }
}

int Remember(const std::wstring& path) {
  if (path.size() >= std::size(pending[0])) return -1;
  for (int i = 0; i < kSlots; ++i)
    if (!pending_used[i]) {
      std::memcpy(pending[i], path.c_str(), (path.size() + 1) * sizeof(wchar_t));
      pending_used[i] = 1;
      AddExitHook(RemovePending, true);
      return i;
    }
  return -1;
}

void Forget(int slot) {
  if (slot >= 0) pending_used[slot] = 0;
}

HANDLE HandleOf(int fd) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

FileResult LastError() {
  return {FromWindowsError(::GetLastError())};
}
FileResult Errc(std::errc e) {
  return {std::make_error_code(e)};
}

FileResult WriteAll(HANDLE h, const uint8_t* p, size_t n, OVERLAPPED* at) {
  while (n > 0) {
    DWORD chunk = n > (1u << 30) ? (1u << 30) : static_cast<DWORD>(n);
    DWORD put = 0;
    if (!::WriteFile(h, p, chunk, &put, at)) return LastError();
    if (put == 0) return Errc(std::errc::io_error);
    p += put;
    n -= put;
    if (at) {
      uint64_t next = (static_cast<uint64_t>(at->OffsetHigh) << 32 | at->Offset) + put;
      at->Offset = static_cast<DWORD>(next);
      at->OffsetHigh = static_cast<DWORD>(next >> 32);
    }
  }
  return {};
}

// FileRenameInfoEx of Windows 10, which the toolchain's headers hide behind a version test.
constexpr auto kFileRenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);

// Renames the open file over target with the semantics of other hosts: a target that
// is open elsewhere (a program reading the file it rebuilds) is replaced too. False
// where the file system does not offer it.
bool RenameOpenFileOver(HANDLE h, const std::wstring& target) {
  wchar_t full[4096];
  DWORD n = ::GetFullPathNameW(target.c_str(), static_cast<DWORD>(std::size(full)), full, nullptr);
  if (n == 0 || n >= std::size(full)) return false;
  std::vector<uint8_t> buf(sizeof(FILE_RENAME_INFO) + (n + 1) * sizeof(wchar_t), 0);
  auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buf.data());
  info->Flags = FILE_RENAME_FLAG_REPLACE_IF_EXISTS | FILE_RENAME_FLAG_POSIX_SEMANTICS;
  info->RootDirectory = nullptr;
  info->FileNameLength = n * sizeof(wchar_t);
  std::memcpy(info->FileName, full, n * sizeof(wchar_t));
  return ::SetFileInformationByHandle(h, kFileRenameInfoEx, info, static_cast<DWORD>(buf.size()));
}

}  // namespace

FileResult ReplacingFile::CreateAtHostPath(const std::string& hostPath, Existing existing) {
  Abandon();
  if (hostPath.empty()) return Errc(std::errc::no_such_file_or_directory);
  target_ = hostPath;
  DWORD attributes = ::GetFileAttributesW(WidePath(target_).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return Errc(std::errc::is_a_directory);
    if (existing == Existing::kFollow && (attributes & FILE_ATTRIBUTE_DEVICE)) {
      // A device cannot be replaced by renaming: it takes the bytes as they come.
      HANDLE h = ::CreateFileW(WidePath(target_).c_str(), GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
      if (h == INVALID_HANDLE_VALUE) return LastError();
      fd_ = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_BINARY);
      if (fd_ < 0) {
        ::CloseHandle(h);
        return Errc(std::errc::too_many_files_open);
      }
      inPlace_ = true;
      return {};
    }
  }
  size_t slash = target_.find_last_of("/\\");
  std::string dir = slash == std::string::npos ? "" : target_.substr(0, slash + 1);
  std::string leaf = slash == std::string::npos ? target_ : target_.substr(slash + 1);
  static std::mt19937_64 names(std::random_device{}() ^
                               static_cast<uint64_t>(::GetCurrentProcessId()));
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = dir + "." + leaf + ".tmp";
    for (int i = 0; i < 6; ++i) name.push_back(kLetters[names() % (sizeof kLetters - 1)]);
    std::wstring wide = WidePath(name);
    // Others may read and delete it meanwhile; the console handler deletes it on Ctrl-C.
    HANDLE h = ::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                             FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
      if (::GetLastError() == ERROR_FILE_EXISTS) continue;
      return LastError();
    }
    int slot = Remember(wide);
    int fd = slot < 0 ? -1 : _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_BINARY);
    if (fd < 0) {
      ::CloseHandle(h);
      ::DeleteFileW(wide.c_str());
      Forget(slot);
      return Errc(slot < 0 && wide.size() >= std::size(pending[0])
                      ? std::errc::filename_too_long
                      : std::errc::too_many_files_open);
    }
    fd_ = fd;
    temp_ = name;
    slot_ = slot;
    return {};
  }
  return Errc(std::errc::file_exists);
}

FileResult ReplacingFile::Write(const void* data, size_t n) {
  if (fd_ < 0) return Errc(std::errc::bad_file_descriptor);
  return WriteAll(HandleOf(fd_), static_cast<const uint8_t*>(data), n, nullptr);
}

FileResult ReplacingFile::WriteAt(int64_t offset, const void* data, size_t n) {
  if (fd_ < 0) return Errc(std::errc::bad_file_descriptor);
  if (offset < 0) return Errc(std::errc::invalid_argument);
  HANDLE h = HandleOf(fd_);
  // A write at a position leaves the position of the next Write where it was.
  LARGE_INTEGER zero{}, here{};
  if (!::SetFilePointerEx(h, zero, &here, FILE_CURRENT)) return LastError();
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(static_cast<uint64_t>(offset) >> 32);
  FileResult result = WriteAll(h, static_cast<const uint8_t*>(data), n, &at);
  if (!::SetFilePointerEx(h, here, nullptr, FILE_BEGIN) && result) result = LastError();
  return result;
}

FileResult ReplacingFile::Finish(Flush flush, bool replace) {
  if (fd_ < 0) return Errc(std::errc::bad_file_descriptor);
  FileResult result;
  if (inPlace_) {
    if (_close(fd_) != 0) result = Errc(std::errc::io_error);
    fd_ = -1;
    inPlace_ = false;
    if (result && !replace) result = Errc(std::errc::file_exists);
    return result;
  }
  HANDLE h = HandleOf(fd_);
  if (flush == Flush::kDurable && !::FlushFileBuffers(h)) result = LastError();
  std::wstring temp = WidePath(temp_);
  std::wstring target = WidePath(target_);
  bool moved = false;
  DWORD attributes = ::GetFileAttributesW(target.c_str());
  bool readOnly =
      replace && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
  if (result && readOnly)
    ::SetFileAttributesW(target.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  if (result && replace) moved = RenameOpenFileOver(h, target);
  if (_close(fd_) != 0 && result) result = Errc(std::errc::io_error);
  fd_ = -1;
  if (result && !moved) {
    // Without MOVEFILE_REPLACE_EXISTING an existing target makes the move fail.
    DWORD how = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
    if (!::MoveFileExW(temp.c_str(), target.c_str(), how)) result = LastError();
  }
  if (readOnly) ::SetFileAttributesW(target.c_str(), attributes);
  if (!result) ::DeleteFileW(temp.c_str());
  Forget(slot_);
  slot_ = -1;
  temp_.clear();
  return result;
}

void ReplacingFile::Abandon() {
  if (fd_ >= 0) _close(fd_);
  fd_ = -1;
  inPlace_ = false;
  if (!temp_.empty()) ::DeleteFileW(WidePath(temp_).c_str());
  temp_.clear();
  Forget(slot_);
  slot_ = -1;
}

}  // namespace host
