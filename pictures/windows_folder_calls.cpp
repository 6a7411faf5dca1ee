#include <windows.h>

#include <csignal>
#include <cwctype>
#include <filesystem>
#include <system_error>

#include "host/core/exit_hooks.h"
#include "host/core/windows_text.h"
#include "pictures/folder_calls.h"

namespace pictures::folder_calls {
namespace {

// The paths to remove on Ctrl-C, made whole before the removal is armed and not changed
// while it is, so that the console's handler thread only reads them.
std::vector<std::wstring> armed_files;
std::wstring armed_dir;
volatile sig_atomic_t armed = 0;

void RemoveArmed() {
  if (!armed) return;
  for (const std::wstring& file : armed_files) ::DeleteFileW(file.c_str());
  ::RemoveDirectoryW(armed_dir.c_str());
  armed = 0;
}

}  // namespace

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
    const DWORD n = ::GetFullPathNameW(name.c_str(), static_cast<DWORD>(out.size()), out.data(),
                                       nullptr);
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

void ArmRemoval(const std::string& dir, const std::vector<std::string>& names) {
  armed = 0;
  armed_dir = host::Widen(dir);
  armed_files.clear();
  for (const std::string& name : names) armed_files.push_back(host::Widen(dir + "/" + name));
  host::AddExitHook(RemoveArmed, true);
  armed = 1;
}

void DisarmRemoval() {
  armed = 0;
}

void WithSignalsHeld(const std::function<void()>& steps) {
  steps();
}

}  // namespace pictures::folder_calls
