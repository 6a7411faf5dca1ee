// The Windows build of the test helpers of run_program.h: scratch directories under the
// temporary folder, and programs run through CreateProcessW with pipes for their
// standard streams. A kill part-way is TerminateProcess, which like SIGKILL gives the
// program no chance to tidy up; a file-size limit is POSIX-only, and a test that asks
// for one is not run on Windows.
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <thread>

#include "host/core/windows_text.h"
#include "support/run_program.h"

namespace testing_support {
namespace {

// One argument quoted as the C runtime's command-line parser reads it back.
std::wstring Quoted(const std::wstring& arg) {
  // An argument without blanks, line breaks or quotes goes through unchanged, backslashes
  // included; an empty one needs the quotes, or it would vanish from the command line.
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
  std::wstring out = L"\"";
  // Backslashes are held back until the next character is known, because the parser treats them
  // specially only in front of a quote.
  size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Before a quote, n backslashes become 2n + 1: the pairs stand for the backslashes themselves
    // and the odd one makes the quote literal. One backslash and a quote thus become three and a
    // quote.
    if (c == L'"') backslashes = backslashes * 2 + 1;
    out.append(backslashes, L'\\');
    backslashes = 0;
    out.push_back(c);
  }
  // Trailing backslashes come to stand before the closing quote, so they are doubled to let it
  // still close the argument.
  out.append(backslashes * 2, L'\\');
  out.push_back(L'"');
  return out;
}

// The environment block of this process with the settings added or replaced.
std::wstring EnvironmentWith(const std::vector<std::string>& settings) {
  std::vector<std::wstring> entries;
  if (wchar_t* block = ::GetEnvironmentStringsW()) {
    // The block is a row of zero-terminated strings closed by an empty one, which ends the loop.
    for (wchar_t* p = block; *p; p += wcslen(p) + 1) entries.emplace_back(p);
    ::FreeEnvironmentStringsW(block);
  }
  for (const std::string& kv : settings) {
    std::wstring wide = host::Widen(kv);
    // The name keeps its equals sign, so that PATH= does not also remove PATHEXT=.
    std::wstring name = wide.substr(0, wide.find(L'=') + 1);
    std::erase_if(entries, [&](const std::wstring& e) {
      // Windows ignores case in variable names, so a setting for PATH must replace an existing
      // Path.
      return _wcsnicmp(e.c_str(), name.c_str(), name.size()) == 0;
    });
    entries.push_back(wide);
  }
  std::wstring out;
  for (const std::wstring& e : entries) out += e + L'\0';
  // The extra zero is the empty string that ends the block.
  out.push_back(L'\0');
  return out;
}

// Reads until ReadFile fails, which it does once the last write handle of the pipe is closed.
void ReadAll(HANDLE from, std::string& into) {
  char buf[65536];
  DWORD got = 0;
  while (::ReadFile(from, buf, sizeof buf, &got, nullptr) && got > 0) into.append(buf, got);
}

}  // namespace

ScratchDir::ScratchDir() {
  static std::mt19937_64 names(std::random_device{}() ^ ::GetCurrentProcessId());
  auto base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto dir = base / ("dfkit-test-" + std::to_string(names() % 1000000000));
    // The call fails when the name is taken, so success means this process made the directory; a
    // clash costs one of the 100 attempts.
    if (::CreateDirectoryW(dir.wstring().c_str(), nullptr)) {
      // Forward slashes match the one that operator/ puts before a name.
      path_ = dir.generic_string();
      return;
    }
  }
  throw std::runtime_error("cannot make a scratch directory");
}

bool FileExistsOnHost(const std::string& path) {
  return ::GetFileAttributesW(host::Widen(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string ProgramPath(const std::string& program) {
  std::string path = program.find_first_of("/\\") != std::string::npos
                         ? program
                         : std::string(DFKIT_BIN_DIR) + "/" + program;
  // The length is tested first because size() - 4 would wrap round on a shorter path.
  if (path.size() < 4 || path.compare(path.size() - 4, 4, ".exe") != 0) path += ".exe";
  return path;
}

RunResult RunProgram(const std::string& program, const RunOptions& options) {
  if (options.fileSizeLimit >= 0) throw std::runtime_error("file-size limits are POSIX-only");
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE in_read, in_write, out_read, out_write, err_read, err_write;
  if (!::CreatePipe(&in_read, &in_write, &inherit, 0) ||
      !::CreatePipe(&out_read, &out_write, &inherit, 0) ||
      !::CreatePipe(&err_read, &err_write, &inherit, 0))
    throw std::runtime_error("CreatePipe");
  // Our ends stay in this process.
  for (HANDLE h : {in_write, out_read, err_read}) ::SetHandleInformation(h, HANDLE_FLAG_INHERIT, 0);
  if (!options.stdoutPath.empty()) {
    ::CloseHandle(out_write);
    out_write = ::CreateFileW(host::Widen(options.stdoutPath).c_str(), GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out_write == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open stdoutPath");
  }
  if (options.stdoutClosed) {
    // No reader from the start: every write of the program meets a broken pipe.
    ::CloseHandle(out_read);
    out_read = INVALID_HANDLE_VALUE;
  }

  std::wstring path = host::Widen(ProgramPath(program));
  for (wchar_t& c : path)
    if (c == L'/') c = L'\\';
  std::wstring command = Quoted(path);
  for (const std::string& a : options.args) command += L" " + Quoted(host::Widen(a));
  std::wstring env = EnvironmentWith(options.env);
  std::wstring cwd = host::Widen(options.cwd);

  STARTUPINFOW start{};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdInput = in_read;
  start.hStdOutput = out_write;
  start.hStdError = err_write;
  PROCESS_INFORMATION child{};
  BOOL made = ::CreateProcessW(path.c_str(), command.data(), nullptr, nullptr, TRUE,
                               CREATE_UNICODE_ENVIRONMENT, env.data(),
                               cwd.empty() ? nullptr : cwd.c_str(), &start, &child);
  for (HANDLE h : {in_read, out_write, err_write}) ::CloseHandle(h);
  RunResult result;
  if (!made) {
    for (HANDLE h : {in_write, out_read, err_read}) ::CloseHandle(h);
    result.status = 127;
    return result;
  }
  std::thread feed([&] {
    size_t written = 0;
    while (written < options.input.size()) {
      DWORD put = 0;
      DWORD chunk = static_cast<DWORD>(std::min<size_t>(options.input.size() - written, 65536));
      if (!::WriteFile(in_write, options.input.data() + written, chunk, &put, nullptr)) break;
      written += put;
    }
    ::CloseHandle(in_write);
  });
  // Standard output is read here; once killAfterOutputBytes of it have come, the
  // program is ended after the delay.
  bool killed = false;
  auto killPartWay = [&] {
    if (killed || options.killAfterOutputBytes < 0 ||
        static_cast<int64_t>(result.out.size()) < options.killAfterOutputBytes)
      return;
    if (options.killDelayMicros > 0)
      std::this_thread::sleep_for(std::chrono::microseconds(options.killDelayMicros));
    ::TerminateProcess(child.hProcess, kKilledStatus);
    killed = true;
  };
  std::thread out([&] {
    killPartWay();
    if (out_read == INVALID_HANDLE_VALUE) return;
    char buf[65536];
    DWORD got = 0;
    while (::ReadFile(out_read, buf, sizeof buf, &got, nullptr) && got > 0) {
      result.out.append(buf, got);
      killPartWay();
    }
  });
  std::thread err([&] { ReadAll(err_read, result.err); });
  if (::WaitForSingleObject(child.hProcess, static_cast<DWORD>(options.timeoutSeconds) * 1000) !=
      WAIT_OBJECT_0) {
    ::TerminateProcess(child.hProcess, kKilledStatus);
    ::WaitForSingleObject(child.hProcess, INFINITE);
  }
  out.join();
  err.join();
  feed.join();
  DWORD code = 0;
  ::GetExitCodeProcess(child.hProcess, &code);
  result.status = static_cast<int>(code);
  for (HANDLE h : {out_read, err_read, child.hProcess, child.hThread})
    if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
  return result;
}

}  // namespace testing_support
