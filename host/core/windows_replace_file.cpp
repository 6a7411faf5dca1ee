// Replacing files on Windows: the temporary file is made beside the target under its
// temporary name (Windows has no unnamed files) and moved over the target once complete,
// by a rename of the open file where the system offers one, else with MoveFileExW
// (replace, write through); a durable commit flushes it with FlushFileBuffers first.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstring>
#include <vector>

#include "host/core/dos_files.h"
#include "host/core/file_info.h"
#include "host/core/replace_file_system.h"
#include "host/core/windows_file_error.h"
#include "host/core/windows_text.h"

namespace host::replacing {
namespace {

HANDLE HandleOf(int fd) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

FileResult LastError() {
  return {FromWindowsError(::GetLastError())};
}
FileResult Errc(std::errc e) {
  return {std::make_error_code(e)};
}

// The handle as a C library descriptor; the handle is closed when that fails.
FileResult DescriptorOf(HANDLE h, int& fd) {
  fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_BINARY);
  if (fd >= 0) return {};
  ::CloseHandle(h);
  return Errc(std::errc::too_many_files_open);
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

const char kSeparators[] = "/\\";

FileResult Inspect(std::string& path, Existing existing, Target& target) {
  target = {};
  const size_t sep = path.find_last_of(kSeparators);
  if (IsDosDeviceName(sep == std::string::npos ? path : path.substr(sep + 1))) {
    target.standing = Standing::kDosDeviceName;
    return {};
  }
  DWORD attributes = ::GetFileAttributesW(WidePath(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return {};
  if (attributes & FILE_ATTRIBUTE_DIRECTORY)
    target.standing = Standing::kDirectory;
  else if (attributes & FILE_ATTRIBUTE_DEVICE)
    target.standing = existing == Existing::kFollow ? Standing::kDevice : Standing::kOther;
  else
    target.standing = IsReadOnlyFile(path) ? Standing::kReadOnlyFile : Standing::kFile;
  return {};
}

FileResult OpenInPlace(const std::string& path, int& fd) {
  // A device cannot be replaced by renaming: it takes the bytes as they come.
  HANDLE h = ::CreateFileW(WidePath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return LastError();
  return DescriptorOf(h, fd);
}

int OpenUnnamed(const std::string&, const Target&) {
  return -1;
}

FileResult LinkUnnamed(int, const std::string&, const std::string&) {
  return Errc(std::errc::operation_not_supported);
}

// A file's one permission here is its read-only attribute, and a read-only file is never
// replaced.
void KeepMode(int, const Target&) {}

FileResult OpenNew(const std::string& name, const Target&, int& fd) {
  // Others may read and delete it meanwhile; the console handler deletes it on Ctrl-C.
  HANDLE h = ::CreateFileW(WidePath(name).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                           FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return LastError();
  FileResult made = DescriptorOf(h, fd);
  if (!made) ::DeleteFileW(WidePath(name).c_str());
  return made;
}

FileResult Write(int fd, const void* data, size_t n) {
  return WriteAll(HandleOf(fd), static_cast<const uint8_t*>(data), n, nullptr);
}

FileResult WriteAt(int fd, int64_t offset, const void* data, size_t n) {
  HANDLE h = HandleOf(fd);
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

// The system writes the file back as it sees fit.
void StartWriteBack(int, int64_t, int64_t) {}

FileResult Sync(int fd) {
  return ::FlushFileBuffers(HandleOf(fd)) ? FileResult{} : LastError();
}

FileResult Close(int fd) {
  return _close(fd) != 0 ? Errc(std::errc::io_error) : FileResult{};
}

FileResult CloseAndMove(int fd, const std::string& temp, const std::string& target, bool replace) {
  const std::wstring wideTarget = WidePath(target);
  const bool moved = replace && RenameOpenFileOver(HandleOf(fd), wideTarget);
  if (FileResult closed = Close(fd); !closed) return closed;
  if (moved) return {};
  // Without MOVEFILE_REPLACE_EXISTING an existing target makes the move fail.
  DWORD how = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
  return ::MoveFileExW(WidePath(temp).c_str(), wideTarget.c_str(), how) ? FileResult{} : LastError();
}

void RemoveNamed(const char* path) {
  // Also from the console handler: no allocation.
  wchar_t wide[4096];
  if (::MultiByteToWideChar(CP_UTF8, 0, path, -1, wide, static_cast<int>(std::size(wide))) > 0)
    ::DeleteFileW(wide);
}

// The console's events come on a thread of their own and cannot be held; the names
// they remove are only ever remembered whole.
void HoldEndingSignals() {}
void ReleaseEndingSignals() {}

uint64_t ProcessId() {
  return static_cast<uint64_t>(::GetCurrentProcessId());
}

}  // namespace host::replacing
