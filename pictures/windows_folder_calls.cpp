#include <windows.h>

#include <csignal>
#include <cwctype>
#include <filesystem>
#include <system_error>

#include "host/core/windows_text.h"
#include "pictures/folder_calls.h"

namespace pictures::folder_calls {

bool Move(const std::string& from, const std::string& to) {
  return ::MoveFileExW(host::Widen(from).c_str(), host::Widen(to).c_str(), 0) != 0;
}

// Windows has no exchange of two names in one step.
bool Exchange(const std::string&, const std::string&) {
  return false;
}

// Links to folders are rare on Windows; the name is used as it is.
std::string FollowLink(const std::string& path) {
  return path;
}

bool HoldsCurrentFolder(const std::string& path) {
  auto full = [](const std::wstring& name) {
    std::wstring out(32768, L'\0');
    const DWORD n =
        ::GetFullPathNameW(name.c_str(), static_cast<DWORD>(out.size()), out.data(), nullptr);
    out.resize(n < out.size() ? n : 0);
    for (wchar_t& c : out) c = c == L'/' ? L'\\' : static_cast<wchar_t>(::towlower(c));
    while (out.size() > 3 && out.back() == L'\\') out.pop_back();  // "C:\" stays
    return out;
  };
  const std::wstring folder = full(host::Widen(path)), current = full(L".");
  if (folder.empty() || current.empty()) return false;
  return current == folder ||
         (current.size() > folder.size() && current.compare(0, folder.size(), folder) == 0 &&
          (folder.back() == L'\\' || current[folder.size()] == L'\\'));
}

bool RemoveAll(const std::string& path) {
  std::error_code error;
  std::filesystem::remove_all(std::filesystem::path(host::Widen(path)), error);
  return !error;
}

NativePath Native(const std::string& path) {
  return host::Widen(path);
}

void RemoveFileNow(const NativePath& path) {
  ::DeleteFileW(path.c_str());
}

void RemoveEmptyFolderNow(const NativePath& path) {
  ::RemoveDirectoryW(path.c_str());
}

void WithSignalsHeld(const std::function<void()>& steps) {
  steps();
}

}  // namespace pictures::folder_calls
