/*
 * Answers small questions about the machine and process and does simple path operations through
 * the wide-character calls, reporting failure by return value: zero, false or a MoveResult.
 */
#include <windows.h>

#include "host/core/host_system.h"
#include "host/core/windows_text.h"

namespace host {

int64_t HostFreeKb() {
  MEMORYSTATUSEX status{};
  // GlobalMemoryStatusEx fails unless the structure's size is filled in first.
  status.dwLength = sizeof status;
  if (!::GlobalMemoryStatusEx(&status)) return 0;
  return static_cast<int64_t>(status.ullAvailPhys / 1024);
}

bool MakeDirectory(const std::string& path, std::string& error) {
  // A name that already exists counts as success, and error is then left untouched.
  if (::CreateDirectoryW(Widen(path).c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS)
    return true;
  wchar_t text[256];
  DWORD n = ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                             ::GetLastError(), 0, text, 256, nullptr);
  while (n > 0 && (text[n - 1] == L'\n' || text[n - 1] == L'\r' || text[n - 1] == L'.')) --n;
  // System messages end in a full stop and line break, trimmed above; if no text was found, n is 0
  // and error becomes empty.
  error = Narrow(std::wstring(text, n));
  return false;
}

int64_t ProcessId() {
  return static_cast<int64_t>(::GetCurrentProcessId());
}

void RemoveFile(const std::string& path) {
  ::DeleteFileW(Widen(path).c_str());
}

MoveResult MoveToNewName(const std::string& from, const std::string& to) {
  // Without MOVEFILE_REPLACE_EXISTING an existing target makes the move fail.
  if (::MoveFileExW(Widen(from).c_str(), Widen(to).c_str(), MOVEFILE_WRITE_THROUGH))
    return MoveResult::kMoved;
  DWORD error = ::GetLastError();
  return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? MoveResult::kTargetExists
                                                                     : MoveResult::kFailed;
}

}  // namespace host
