// Every way out of a program on Windows: normal end, error stop, and Ctrl-C, Ctrl-Break
// or the console window closing, which the console reports to a handler thread.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "host/core/exit_hooks.h"
#include "host/core/program_main.h"

namespace host {
namespace {

constexpr int kMaxHooks = 16;
struct Hook {
  ExitHook fn;
  bool signal_safe;
};
Hook hooks[kMaxHooks];
volatile sig_atomic_t hook_count = 0;
bool handlers_installed = false;

// Files and standard streams are raw bytes, as on every other host: no CR is added
// before a line end and no Ctrl-Z ends input, also for files opened by the C library.
[[maybe_unused]] const bool streams_binary = [] {
  _fmode = _O_BINARY;
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  return true;
}();

std::string& NameStorage() {
  static std::string name = "dfkit";
  return name;
}

// Runs on the console's own thread. The process ends here, with the status a shell
// gives a program ended by the matching signal elsewhere (Ctrl-C: 128 + SIGINT), so that
// an interrupted run never looks like a finished one.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  for (int i = hook_count - 1; i >= 0; --i)
    if (hooks[i].signal_safe) hooks[i].fn();
  // No flush of standard output: the main thread may hold its lock.
  switch (event) {
    case CTRL_C_EVENT:
      ::ExitProcess(128 + 2);
    case CTRL_BREAK_EVENT:
      ::ExitProcess(128 + 3);
    default:  // the console closed, logoff, shutdown
      ::ExitProcess(128 + 1);
  }
}

}  // namespace

void SetProgramName(const std::string& name) {
  NameStorage() = name;
}
const std::string& ProgramName() {
  return NameStorage();
}

void AddExitHook(ExitHook hook, bool signal_safe) {
  for (int i = 0; i < hook_count; ++i)
    if (hooks[i].fn == hook) return;
  if (hook_count < kMaxHooks) {
    hooks[hook_count] = {hook, signal_safe};
    hook_count = hook_count + 1;
  }
  InstallSignalHandlers();
}

void RunExitHooks() {
  // Each hook runs once: they are removed as they run.
  while (hook_count > 0) {
    hook_count = hook_count - 1;
    hooks[hook_count].fn();
  }
}

[[noreturn]] void Exit(int status) {
  RunExitHooks();
  std::fflush(stdout);
  std::exit(status);
}

void InstallSignalHandlers() {
  if (handlers_installed) return;
  handlers_installed = true;
  ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

[[noreturn]] void Fail(const std::string& message, int status) {
  throw Failure(message, status);
}

}  // namespace host
