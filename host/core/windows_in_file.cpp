// Files opened for reading on Windows: wide-character names, and open for deletion and
// replacement by others meanwhile, as a file open for reading is on other hosts.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "host/core/dos_files.h"
#include "host/core/windows_file_error.h"
#include "host/core/windows_text.h"

namespace host {
namespace {

HANDLE HandleOf(int fd) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

}  // namespace

FileResult InFile::Open(const std::string& dosName) {
  Close();
  if (dosName.empty()) return {std::make_error_code(std::errc::no_such_file_or_directory)};
  std::wstring path = WidePath(ResolveDosName(dosName));
  DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
    return {std::make_error_code(std::errc::is_a_directory)};
  HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return {FromWindowsError(::GetLastError())};
  int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDONLY | _O_BINARY);
  if (fd < 0) {
    ::CloseHandle(h);
    return {std::make_error_code(std::errc::too_many_files_open)};
  }
  fd_ = fd;
  return {};
}

void InFile::Close() {
  if (fd_ >= 0) _close(fd_);
  fd_ = -1;
}

int64_t InFile::Size() const {
  LARGE_INTEGER size;
  if (fd_ < 0 || !::GetFileSizeEx(HandleOf(fd_), &size)) return 0;
  return size.QuadPart;
}

// Returns the bytes read, fewer than n at the end of the file or on an error, which look the same
// to the caller.
size_t InFile::ReadAt(int64_t offset, void* out, size_t n) const {
  if (fd_ < 0 || offset < 0) return 0;
  HANDLE h = HandleOf(fd_);
  size_t done = 0;
  auto* dst = static_cast<uint8_t*>(out);
  while (done < n) {
    // Each read names its position: nothing depends on the file pointer.
    uint64_t at = static_cast<uint64_t>(offset) + done;
    // The 64-bit position is split in two halves: 0x140000000 gives Offset 0x40000000 and
    // OffsetHigh 1.
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(at);
    where.OffsetHigh = static_cast<DWORD>(at >> 32);
    size_t left = n - done;
    // ReadFile counts in 32 bits, so 2.5 GiB is asked for as 1, 1 and 0.5 GiB.
    DWORD chunk = left > (1u << 30) ? (1u << 30) : static_cast<DWORD>(left);
    DWORD got = 0;
    if (!::ReadFile(h, dst + done, chunk, &got, &where) || got == 0) break;
    done += got;
  }
  return done;
}

}  // namespace host
