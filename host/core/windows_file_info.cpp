// What the file system says of a host path, on Windows: attributes and the file's
// identity (volume and file index) from the wide-character calls. Errors are given in
// the generic terms the toolkit's messages use on every host.
#include <windows.h>

#include "host/core/dos_files.h"
#include "host/core/file_info.h"
#include "host/core/windows_file_error.h"
#include "host/core/windows_text.h"

namespace host {
namespace {

DWORD Attributes(const std::string& path) {
  return ::GetFileAttributesW(WidePath(path).c_str());
}

// Opens the path for the given access (0: only its attributes), directories too.
HANDLE OpenForQuery(const std::string& path, DWORD access) {
  return ::CreateFileW(WidePath(path).c_str(), access,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

}  // namespace

std::error_code FromWindowsError(unsigned long error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
      return std::make_error_code(std::errc::no_such_file_or_directory);
    case ERROR_ACCESS_DENIED:
      return std::make_error_code(std::errc::permission_denied);
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return std::make_error_code(std::errc::device_or_resource_busy);
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return std::make_error_code(std::errc::file_exists);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return std::make_error_code(std::errc::no_space_on_device);
    case ERROR_FILENAME_EXCED_RANGE:
      return std::make_error_code(std::errc::filename_too_long);
    case ERROR_WRITE_PROTECT:
      return std::make_error_code(std::errc::read_only_file_system);
    case ERROR_DIRECTORY:
      return std::make_error_code(std::errc::not_a_directory);
    default:
      return std::make_error_code(std::errc::io_error);
  }
}

bool SameFile(const std::string& hostPathA, const std::string& hostPathB) {
  BY_HANDLE_FILE_INFORMATION info[2];
  const std::string* paths[2] = {&hostPathA, &hostPathB};
  for (int i = 0; i < 2; ++i) {
    HANDLE h = OpenForQuery(*paths[i], 0);
    if (h == INVALID_HANDLE_VALUE) return false;
    BOOL ok = ::GetFileInformationByHandle(h, &info[i]);
    ::CloseHandle(h);
    if (!ok) return false;
  }
  return info[0].dwVolumeSerialNumber == info[1].dwVolumeSerialNumber &&
         info[0].nFileIndexHigh == info[1].nFileIndexHigh &&
         info[0].nFileIndexLow == info[1].nFileIndexLow;
}

bool PathExists(const std::string& hostPath) {
  return Attributes(hostPath) != INVALID_FILE_ATTRIBUTES;
}

bool IsDirectory(const std::string& hostPath) {
  DWORD a = Attributes(hostPath);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// A device name (NUL, CON) has attributes too; a file is what is on a disk.
bool IsRegularFile(const std::string& hostPath) {
  DWORD a = Attributes(hostPath);
  return a != INVALID_FILE_ATTRIBUTES && !(a & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
}

std::optional<int64_t> RegularFileSize(const std::string& hostPath) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!::GetFileAttributesExW(WidePath(hostPath).c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)))
    return std::nullopt;
  return static_cast<int64_t>(static_cast<uint64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow);
}

bool IsReadOnlyFile(const std::string& hostPath) {
  DWORD a = Attributes(hostPath);
  if (a == INVALID_FILE_ATTRIBUTES) return false;
  if (a & FILE_ATTRIBUTE_READONLY) return true;
  if (a & FILE_ATTRIBUTE_DIRECTORY) return false;
  // A file this user may not write (its access list says so); a file merely open
  // elsewhere is not read-only.
  HANDLE h = OpenForQuery(hostPath, GENERIC_WRITE);
  if (h != INVALID_HANDLE_VALUE) {
    ::CloseHandle(h);
    return false;
  }
  return ::GetLastError() == ERROR_ACCESS_DENIED;
}

std::error_code ReadProblem(const std::string& hostPath) {
  DWORD a = Attributes(hostPath);
  if (a == INVALID_FILE_ATTRIBUTES) return FromWindowsError(::GetLastError());
  if (a & FILE_ATTRIBUTE_DIRECTORY) return std::make_error_code(std::errc::is_a_directory);
  HANDLE h = OpenForQuery(hostPath, GENERIC_READ);
  if (h == INVALID_HANDLE_VALUE) return FromWindowsError(::GetLastError());
  ::CloseHandle(h);
  return {};
}

// A directory named like a device cannot be made: Windows takes the name for the device.
FileResult MakeDirectory(const std::string& hostPath) {
  const size_t sep = hostPath.find_last_of("/\\");
  if (IsDosDeviceName(sep == std::string::npos ? hostPath : hostPath.substr(sep + 1)))
    return {RefusalError(FileRefusal::kDosDeviceName)};
  if (::CreateDirectoryW(WidePath(hostPath).c_str(), nullptr)) return {};
  return {FromWindowsError(::GetLastError())};
}

// Each missing directory on the way, from the top: both separators count, and a drive
// ("C:") or the root is never made.
FileResult MakeDirectories(const std::string& hostPath) {
  if (hostPath.empty()) return {std::make_error_code(std::errc::no_such_file_or_directory)};
  if (IsDirectory(hostPath)) return {};
  for (size_t sep = hostPath.find_first_of("/\\", 1); sep != std::string::npos;
       sep = hostPath.find_first_of("/\\", sep + 1)) {
    std::string part = hostPath.substr(0, sep);
    if (!(part.size() == 2 && part[1] == ':') && !IsDirectory(part))
      if (FileResult made = MakeDirectory(part); !made) return made;
  }
  FileResult made = MakeDirectory(hostPath);
  return IsDirectory(hostPath) ? FileResult{} : made;
}

bool HostHasDriveLetters() {
  return true;
}

bool HostShellExpandsWildcards() {
  return false;
}

char HostPathSeparator() {
  return '\\';
}

std::optional<std::vector<std::string>> DirectoryEntries(const std::string& hostDir) {
  std::string dir = hostDir.empty() ? "." : hostDir;
  if (dir.back() != '/' && dir.back() != '\\') dir.push_back('/');
  WIN32_FIND_DATAW found;
  HANDLE h = ::FindFirstFileExW(WidePath(dir + "*").c_str(), FindExInfoBasic, &found,
                                FindExSearchNameMatch, nullptr, 0);
  if (h == INVALID_HANDLE_VALUE) {
    // An empty directory still lists "." and "..": no entry at all means no directory.
    return std::nullopt;
  }
  std::vector<std::string> names;
  do {
    std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") names.push_back(Narrow(name));
  } while (::FindNextFileW(h, &found));
  ::FindClose(h);
  return names;
}

}  // namespace host
