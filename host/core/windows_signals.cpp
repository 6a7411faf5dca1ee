// The ways out that the system starts, on Windows: Ctrl-C, Ctrl-Break and the console
// window closing, which the console reports to a handler thread. Also where the C
// library is told that files and standard streams are raw bytes, and where the console
// is set up for the run.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "host/core/exit_hooks.h"
#include "host/core/windows_console.h"

namespace host {
namespace {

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

// Runs on the console's own thread. The process ends here, with the status a shell
// gives a program ended by the matching signal elsewhere (Ctrl-C: 128 + SIGINT), so that
// an interrupted run never looks like a finished one.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  RunSignalSafeExitHooks();
  RestoreCodePage();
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

void InstallSignalHandlers() {
  if (handlers_installed) return;
  handlers_installed = true;
  ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
  PrepareConsole();
}

// Windows has no broken-pipe signal: a write to a pipe whose reader has gone fails by
// itself.
void IgnoreBrokenPipes() {}

bool ReaderHasGone(std::FILE* stream) {
  HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  if (h == INVALID_HANDLE_VALUE || ::GetFileType(h) != FILE_TYPE_PIPE) return false;
  // A write of no bytes reaches the pipe and adds nothing to it.
  DWORD put = 0;
  if (::WriteFile(h, "", 0, &put, nullptr)) return false;
  const DWORD why = ::GetLastError();
  return why == ERROR_NO_DATA || why == ERROR_BROKEN_PIPE;
}

}  // namespace host
