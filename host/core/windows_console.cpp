// The console on Windows: its processing of virtual-terminal sequences (the clears,
// colours and cursor moves of console.cpp) switched on while the program runs, answers
// read with the console's own line editing, and key waits from the console's input
// events. In batch use (a pipe or a file) it behaves as on every host.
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

volatile bool colour_changed = false;
DWORD saved_out_mode = 0;
volatile bool out_mode_saved = false;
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
  if (colour_changed && IsConsole(Out())) {
    static const char reset[] = "\x1b[0m";
    DWORD put;
    ::WriteFile(Out(), reset, sizeof reset - 1, &put, nullptr);
    colour_changed = false;
  }
  if (out_mode_saved) ::SetConsoleMode(Out(), saved_out_mode);
  if (in_mode_saved) ::SetConsoleMode(In(), saved_in_mode);
}

// The console's processing of escape sequences, for this run (Windows 10 and later).
void UseTerminalSequences() {
  if (out_mode_saved || !::GetConsoleMode(Out(), &saved_out_mode)) return;
  out_mode_saved = true;
  AddExitHook(RestoreHook, true);
  ::SetConsoleMode(Out(),
                   saved_out_mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
}

void SaveInputMode() {
  if (in_mode_saved || !::GetConsoleMode(In(), &saved_in_mode)) return;
  in_mode_saved = true;
  AddExitHook(RestoreHook, true);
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

bool StdoutIsTerminal() {
  if (!IsConsole(Out())) return false;
  UseTerminalSequences();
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

void RestoreTerminal() {
  RestoreHook();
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

void NoteColourChanged() {
  colour_changed = true;
  AddExitHook(RestoreHook, true);
}

bool ForgetColourChange() {
  bool was = colour_changed;
  colour_changed = false;
  return was;
}

}  // namespace terminal
}  // namespace host
