// The console on Windows: its output code page set to UTF-8 and its processing of
// virtual-terminal sequences (the clears, colours and cursor moves of console.cpp)
// switched on while the program runs; where the console does not grant that processing,
// the console's own functions clear, colour and move the cursor instead. Answers are
// read with the console's own line editing, key waits from its input events. In batch
// use (a pipe or a file) it behaves as on every host.
#include "host/core/windows_console.h"

#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/core/console.h"
#include "host/core/exit_hooks.h"
#include "host/core/standard_streams.h"
#include "host/core/terminal.h"
#include "host/core/windows_text.h"

namespace host {
namespace {

// Our own input buffer over standard input, so that a key wait can throw away what was
// typed ahead.
char in_buf[4096];
size_t in_pos = 0;
size_t in_len = 0;
bool in_eof = false;

// The console's output as the program found it, put back at every way out.
HANDLE console_out = INVALID_HANDLE_VALUE;
DWORD saved_out_mode = 0;
UINT saved_code_page = 0;
WORD saved_attributes = 0;
volatile bool out_saved = false;
// Whether the console took the virtual-terminal mode; without it, the functions.
bool sequences_granted = false;
DWORD saved_in_mode = 0;
volatile bool in_mode_saved = false;

HANDLE In() {
  return ::GetStdHandle(STD_INPUT_HANDLE);
}
HANDLE Out() {
  return ::GetStdHandle(STD_OUTPUT_HANDLE);
}

bool IsConsole(HANDLE h) {
  DWORD mode;
  return h != INVALID_HANDLE_VALUE && h != nullptr && ::GetConsoleMode(h, &mode) != 0;
}

void RestoreHook() {
  if (out_saved) ::SetConsoleMode(console_out, saved_out_mode);
  if (in_mode_saved) ::SetConsoleMode(In(), saved_in_mode);
}

// At the very end of a normal run, after the last message, which is UTF-8 too.
void RestoreCodePageAtExit() {
  std::fflush(stdout);
  std::fflush(stderr);
  RestoreCodePage();
}

void SaveInputMode() {
  if (in_mode_saved || !::GetConsoleMode(In(), &saved_in_mode)) return;
  in_mode_saved = true;
  AddExitHook(RestoreHook, true);
}

// True when the console functions stand in for the sequences: standard output is the
// console, which did not take the virtual-terminal mode. What was printed before goes
// out first, so that it keeps its place and colour.
bool UseFunctions() {
  if (sequences_granted || !out_saved || !IsConsole(Out())) return false;
  std::fflush(stdout);
  return true;
}

CONSOLE_SCREEN_BUFFER_INFO ScreenInfo() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  ::GetConsoleScreenBufferInfo(Out(), &info);
  return info;
}

// One line read by the console with its own editing (backspace, arrows, history), as
// UTF-8 and with its line end; nothing at the end of input (Ctrl-Z at a line's start).
std::optional<std::string> ReadConsoleLine() {
  SaveInputMode();
  ::SetConsoleMode(In(),
                   saved_in_mode | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT);
  std::wstring line;
  for (;;) {
    wchar_t wide[1024];
    DWORD got = 0;
    if (!::ReadConsoleW(In(), wide, static_cast<DWORD>(std::size(wide)), &got, nullptr) || got == 0)
      break;
    line.append(wide, got);
    if (line.back() == L'\n') break;
  }
  ::SetConsoleMode(In(), saved_in_mode);
  if (line.empty() || line[0] == 0x1a) return std::nullopt;
  return Narrow(line);
}

// A key press that counts: modifier keys alone do not.
bool CountsAsKey(const KEY_EVENT_RECORD& key) {
  if (!key.bKeyDown) return false;
  switch (key.wVirtualKeyCode) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
    case VK_LWIN:
    case VK_RWIN:
      return false;
    default:
      return true;
  }
}

}  // namespace

// Wine's C library writes a console stream that has no buffer a byte at a time, and
// its console cannot put a character of several bytes or an escape sequence together
// from such writes; Windows' own library writes each call whole.
bool CLibraryWritesBytes() {
  const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  return ntdll && ::GetProcAddress(ntdll, "wine_get_version");
}

void PrepareConsole(ConsoleSequences sequences) {
  if (out_saved) return;
  // Called before anything is written: the streams on the console are line-buffered
  // where the C library would write them byte by byte, as a terminal's are elsewhere.
  if (CLibraryWritesBytes())
    for (std::FILE* stream : {stdout, stderr})
      if (IsConsole(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)))))
        std::setvbuf(stream, nullptr, _IOLBF, 4096);
  // Standard output, or standard error where only it is the console: the code page is
  // the console's, for both.
  HANDLE out = IsConsole(Out()) ? Out() : ::GetStdHandle(STD_ERROR_HANDLE);
  if (!::GetConsoleMode(out, &saved_out_mode)) return;
  console_out = out;
  saved_code_page = ::GetConsoleOutputCP();
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (::GetConsoleScreenBufferInfo(out, &info)) saved_attributes = info.wAttributes;
  out_saved = true;
  AddExitHook(RestoreHook, true);
  // The toolkit's text is UTF-8, as everywhere. The console's own code page comes back
  // only after the last message, not with the modes, which the exit hooks put back
  // before it.
  ::SetConsoleOutputCP(CP_UTF8);
  std::atexit(RestoreCodePageAtExit);
  // Processing of escape sequences, from Windows 10 on; a console that does not take
  // the mode refuses it or leaves it off.
  DWORD mode = 0;
  sequences_granted = sequences == ConsoleSequences::kOffer &&
                      ::SetConsoleMode(out, saved_out_mode | ENABLE_PROCESSED_OUTPUT |
                                                ENABLE_VIRTUAL_TERMINAL_PROCESSING) &&
                      ::GetConsoleMode(out, &mode) &&
                      (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

void RestoreCodePage() {
  if (out_saved && saved_code_page != 0) ::SetConsoleOutputCP(saved_code_page);
}

namespace terminal {

bool ClearByConsole() {
  if (!UseFunctions()) return false;
  const CONSOLE_SCREEN_BUFFER_INFO info = ScreenInfo();
  const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
  DWORD done = 0;
  ::FillConsoleOutputCharacterW(Out(), L' ', cells, COORD{0, 0}, &done);
  ::FillConsoleOutputAttribute(Out(), info.wAttributes, cells, COORD{0, 0}, &done);
  ::SetConsoleCursorPosition(Out(), COORD{0, 0});
  return true;
}

bool ColourByConsole(int colour) {
  if (!UseFunctions()) return false;
  // The PC's text colours are the console's foreground attributes: blue 1, green 2,
  // red 4, bright 8. The background stays as it was.
  ::SetConsoleTextAttribute(Out(), static_cast<WORD>((saved_attributes & 0xF0) | (colour & 15)));
  return true;
}

bool CursorByConsole(int row, int column) {
  if (!UseFunctions()) return false;
  const CONSOLE_SCREEN_BUFFER_INFO info = ScreenInfo();
  ::SetConsoleCursorPosition(Out(), COORD{static_cast<SHORT>(info.srWindow.Left + column - 1),
                                          static_cast<SHORT>(info.srWindow.Top + row - 1)});
  return true;
}

void DefaultColourNow() {
  if (!out_saved || !IsConsole(Out())) return;
  if (!sequences_granted) {
    ::SetConsoleTextAttribute(Out(), saved_attributes);
    return;
  }
  static const char reset[] = "\x1b[0m";
  DWORD put;
  ::WriteFile(Out(), reset, sizeof reset - 1, &put, nullptr);
}

}  // namespace terminal

bool StdoutIsTerminal() {
  if (!IsConsole(Out())) return false;
  PrepareConsole();
  return true;
}
bool StdinIsTerminal() {
  return IsConsole(In());
}

void WaitKey() {
  if (!StdinIsTerminal()) return;
  FlushOutput(stdout);
  SaveInputMode();
  in_pos = in_len = 0;  // the rest of a line typed for an answer is not the key
  ::FlushConsoleInputBuffer(In());
  ::SetConsoleMode(In(), saved_in_mode & ~(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT));
  for (;;) {
    INPUT_RECORD record;
    DWORD got = 0;
    if (!::ReadConsoleInputW(In(), &record, 1, &got) || got == 0) {
      in_eof = true;
      break;
    }
    // An arrow or function key is one event: it counts once.
    if (record.EventType == KEY_EVENT && CountsAsKey(record.Event.KeyEvent)) break;
  }
  ::SetConsoleMode(In(), saved_in_mode);
}

namespace terminal {

int NextChar() {
  if (in_pos == in_len) {
    if (in_eof) return EOF;
    FlushOutput(stdout);
    size_t got = 0;
    if (IsConsole(In())) {
      std::optional<std::string> line = ReadConsoleLine();
      got = line ? line->copy(in_buf, sizeof in_buf) : 0;
    } else {
      DWORD n = 0;
      if (::ReadFile(In(), in_buf, sizeof in_buf, &n, nullptr)) got = n;
    }
    if (got == 0) {
      in_eof = true;
      return EOF;
    }
    in_pos = 0;
    in_len = got;
  }
  return static_cast<unsigned char>(in_buf[in_pos++]);
}

std::optional<std::string> ReadEditedLine(const std::string& prompt) {
  if (in_eof) return std::nullopt;
  std::fwrite(prompt.data(), 1, prompt.size(), stdout);
  FlushOutput(stdout);
  std::optional<std::string> line;
  if (IsConsole(In())) {
    line = ReadConsoleLine();
  } else {
    // Standard output is the console, standard input is not: a plain line.
    std::string typed;
    int c = NextChar();
    if (c != EOF)
      for (; c != EOF && c != '\n'; c = NextChar()) typed.push_back(static_cast<char>(c));
    if (c != EOF || !typed.empty()) line = typed;
  }
  if (!line) {
    in_eof = true;
    return std::nullopt;
  }
  while (!line->empty() && (line->back() == '\n' || line->back() == '\r')) line->pop_back();
  return line;
}

// "~" at the start of a name is the user's profile folder, as a home directory is on
// other hosts; "~user" stays as typed.
std::string ExpandHome(const std::string& name) {
  if (name.empty() || name[0] != '~' || (name.size() > 1 && name[1] != '/' && name[1] != '\\'))
    return name;
  const char* home = std::getenv("USERPROFILE");
  if (!home || !*home) return name;
  return std::string(home) + name.substr(1);
}

}  // namespace terminal
}  // namespace host
