#include "host/core/console.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "host/core/exit_hooks.h"

namespace host {
namespace {

// Our own input buffer over file descriptor 0, so that a key wait can throw away
// what was typed ahead (stdio's buffer cannot be emptied portably).
char in_buf[4096];
size_t in_pos = 0;
size_t in_len = 0;
bool in_eof = false;

struct termios saved_termios;
volatile bool termios_saved = false;
volatile bool colour_changed = false;

int NextChar() {
  if (in_pos == in_len) {
    if (in_eof) return EOF;
    std::fflush(stdout);
    ssize_t got;
    do {
      got = ::read(0, in_buf, sizeof in_buf);
    } while (got < 0 && errno == EINTR);
    if (got <= 0) {
      in_eof = true;
      return EOF;
    }
    in_pos = 0;
    in_len = static_cast<size_t>(got);
  }
  return static_cast<unsigned char>(in_buf[in_pos++]);
}

bool IsSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

void RestoreHook() {
  if (colour_changed && ::isatty(1)) {
    static const char reset[] = "\x1b[0m";
    ssize_t ignored = ::write(1, reset, sizeof reset - 1);
    (void)ignored;
    colour_changed = false;
  }
  if (termios_saved) {
    ::tcsetattr(0, TCSANOW, &saved_termios);
  }
}

void SaveTerminal() {
  if (termios_saved || !::isatty(0)) return;
  if (::tcgetattr(0, &saved_termios) == 0) {
    termios_saved = true;
    AddExitHook(RestoreHook, true);
  }
}

void Emit(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

// Reads the rest of an escape sequence that arrives right behind ESC, so that an
// arrow or function key counts as one key press.
void SwallowEscapeTail() {
  for (;;) {
    struct pollfd p = {0, POLLIN, 0};
    if (::poll(&p, 1, 30) <= 0) return;
    char c;
    if (::read(0, &c, 1) <= 0) return;
    // A CSI or SS3 sequence ends at its final byte, a letter or '~'.
    if ((c >= 'A' && c <= 'Z' && c != 'O') || (c >= 'a' && c <= 'z') || c == '~') return;
  }
}

}  // namespace

bool StdoutIsTerminal() { return ::isatty(1) == 1; }
bool StdinIsTerminal() { return ::isatty(0) == 1; }

void ClearScreen() {
  if (StdoutIsTerminal()) Emit("\x1b[2J\x1b[H");
}

void Print(std::string_view text) { Emit(text); }

void SetTextColour(int colour) {
  if (!StdoutIsTerminal()) return;
  // PC text colours 0..15 in their order (blue and red swapped against ANSI's).
  static const int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  int c = colour & 15;
  std::string seq = "\x1b[" + std::string(c >= 8 ? "1;" : "22;") +
                    std::to_string(30 + ansi[c & 7]) + "m";
  Emit(seq);
  colour_changed = true;
  AddExitHook(RestoreHook, true);
}

void ResetTextColour() {
  if (StdoutIsTerminal() && colour_changed) {
    Emit("\x1b[0m");
    colour_changed = false;
  }
}

void SetCursor(int row, int column) {
  if (StdoutIsTerminal()) Emit("\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H");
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
  SaveTerminal();
  in_pos = in_len = 0;  // the rest of a line typed for a word is not the key
  struct termios raw = saved_termios;
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  ::tcsetattr(0, TCSANOW, &raw);
  char c = 0;
  ssize_t got;
  do {
    got = ::read(0, &c, 1);
  } while (got < 0 && errno == EINTR);
  if (got == 1 && c == '\x1b') SwallowEscapeTail();
  ::tcsetattr(0, TCSANOW, &saved_termios);
  if (got <= 0) in_eof = true;
}

void RestoreTerminal() { RestoreHook(); }

}  // namespace host
