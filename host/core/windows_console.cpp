// The console on Windows: clears, colours and cursor moves as virtual-terminal
// sequences (the console's processing of them is switched on while the program runs;
// a console without it gets the console calls themselves), words read with the
// console's own line editing, and key waits from the console's input events. In batch
// use (a pipe or a file) it behaves as on every host.
#include <windows.h>

#include <cstdio>
#include <string>

#include "host/core/console.h"
#include "host/core/exit_hooks.h"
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
// The console's attributes as the program found them, for a colour reset without
// escape sequences (read once, so that the console handler thread only reads it).
WORD original_attributes = FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE;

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

// A console line read with its own editing (backspace, arrows, history), as UTF-8.
DWORD ReadConsoleLine(char* out, DWORD size) {
  wchar_t wide[1024];
  DWORD got = 0;
  if (!::ReadConsoleW(In(), wide, static_cast<DWORD>(std::size(wide)), &got, nullptr) || got == 0)
    return 0;
  // Ctrl-Z at the start of a line is the console's end of input.
  if (wide[0] == 0x1a) return 0;
  std::string text = Narrow(std::wstring(wide, got));
  DWORD n = static_cast<DWORD>(text.size() < size ? text.size() : size);
  text.copy(out, n);
  return n;
}

int NextChar() {
  if (in_pos == in_len) {
    if (in_eof) return EOF;
    std::fflush(stdout);
    DWORD got = 0;
    if (IsConsole(In())) {
      got = ReadConsoleLine(in_buf, sizeof in_buf);
    } else if (!::ReadFile(In(), in_buf, sizeof in_buf, &got, nullptr)) {
      got = 0;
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

bool IsSpace(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

void Emit(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
}

void RestoreHook() {
  if (colour_changed && IsConsole(Out())) {
    std::fflush(stdout);
    // An escape sequence only where the console takes them; otherwise the attributes.
    DWORD mode = 0;
    if (::GetConsoleMode(Out(), &mode) && (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING)) {
      static const char reset[] = "\x1b[0m";
      DWORD put;
      ::WriteFile(Out(), reset, sizeof reset - 1, &put, nullptr);
    } else {
      ::SetConsoleTextAttribute(Out(), original_attributes);
    }
    colour_changed = false;
  }
  if (out_mode_saved) ::SetConsoleMode(Out(), saved_out_mode);
  if (in_mode_saved) ::SetConsoleMode(In(), saved_in_mode);
}

// Switches on the console's processing of escape sequences for this run; false where
// the console has none (before Windows 10, some emulations), which then gets the
// console calls themselves.
bool UseTerminalSequences() {
  static bool checked = false;
  static bool available = false;
  if (checked) return available;
  checked = true;
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (::GetConsoleScreenBufferInfo(Out(), &info)) original_attributes = info.wAttributes;
  if (!::GetConsoleMode(Out(), &saved_out_mode)) return false;
  out_mode_saved = true;
  AddExitHook(RestoreHook, true);
  available = ::SetConsoleMode(Out(), saved_out_mode | ENABLE_PROCESSED_OUTPUT |
                                          ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
  return available;
}

void ClearWithConsoleCalls() {
  std::fflush(stdout);
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!::GetConsoleScreenBufferInfo(Out(), &info)) return;
  DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
  DWORD done;
  ::FillConsoleOutputCharacterW(Out(), L' ', cells, {0, 0}, &done);
  ::FillConsoleOutputAttribute(Out(), info.wAttributes, cells, {0, 0}, &done);
  ::SetConsoleCursorPosition(Out(), {0, 0});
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
  return IsConsole(Out());
}
bool StdinIsTerminal() {
  return IsConsole(In());
}

void ClearScreen() {
  if (!StdoutIsTerminal()) return;
  if (UseTerminalSequences()) {
    Emit("\x1b[2J\x1b[H");
  } else {
    ClearWithConsoleCalls();
  }
}

void Print(std::string_view text) {
  Emit(text);
}

void SetTextColour(int colour) {
  if (!StdoutIsTerminal()) return;
  int c = colour & 15;
  if (UseTerminalSequences()) {
    // PC text colours 0..15 in their order (blue and red swapped against ANSI's).
    static const int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    Emit("\x1b[" + std::string(c >= 8 ? "1;" : "22;") + std::to_string(30 + ansi[c & 7]) + "m");
  } else {
    // The console's attributes are the PC's: the colour is the low four bits.
    std::fflush(stdout);
    ::SetConsoleTextAttribute(Out(), static_cast<WORD>((original_attributes & 0xF0) | c));
  }
  colour_changed = true;
  AddExitHook(RestoreHook, true);
}

void ResetTextColour() {
  if (!StdoutIsTerminal() || !colour_changed) return;
  if (UseTerminalSequences()) {
    Emit("\x1b[0m");
  } else {
    std::fflush(stdout);
    ::SetConsoleTextAttribute(Out(), original_attributes);
  }
  colour_changed = false;
}

void SetCursor(int row, int column) {
  if (!StdoutIsTerminal()) return;
  if (UseTerminalSequences()) {
    Emit("\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H");
    return;
  }
  std::fflush(stdout);
  CONSOLE_SCREEN_BUFFER_INFO info;
  SHORT top = ::GetConsoleScreenBufferInfo(Out(), &info) ? info.srWindow.Top : 0;
  ::SetConsoleCursorPosition(Out(),
                             {static_cast<SHORT>(column - 1), static_cast<SHORT>(top + row - 1)});
}

std::optional<std::string> ReadWord() {
  int c = NextChar();
  while (c != EOF && IsSpace(c)) c = NextChar();
  if (c == EOF) return std::nullopt;
  std::string word;
  while (c != EOF && !IsSpace(c)) {
    word.push_back(static_cast<char>(c));
    c = NextChar();
  }
  return word;
}

std::string ReadWordOrStop() {
  auto word = ReadWord();
  if (!word) Fail("end of input while waiting for an answer");
  return *word;
}

void WaitKey() {
  if (!StdinIsTerminal()) return;
  std::fflush(stdout);
  if (!in_mode_saved && ::GetConsoleMode(In(), &saved_in_mode)) {
    in_mode_saved = true;
    AddExitHook(RestoreHook, true);
  }
  in_pos = in_len = 0;  // the rest of a line typed for a word is not the key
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

}  // namespace host
