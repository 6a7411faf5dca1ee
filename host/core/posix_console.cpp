#include <poll.h>
#include <pwd.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/core/console.h"
#include "host/core/exit_hooks.h"
#include "host/core/posix_terminal.h"
#include "host/core/standard_streams.h"
#include "host/core/terminal.h"

namespace host {
namespace {

char in_buf[4096];
size_t in_pos = 0;
size_t in_len = 0;
// Nothing clears this once it is set, so NextChar gives EOF from then on, after any characters
// still buffered.
bool in_eof = false;

struct termios saved_termios;
volatile bool termios_saved = false;

void RestoreHook() {
  if (termios_saved) ::tcsetattr(0, TCSANOW, &saved_termios);
}

// Reads the rest of an escape sequence that arrives right behind ESC, so that an
// arrow or function key counts as one key press.
void SwallowEscapeTail() {
  for (;;) {
    struct pollfd p = {0, POLLIN, 0};
    // After 30 ms of silence the key was ESC alone or its sequence has ended. ESC [ A ends at 'A';
    // ESC O P must read on past 'O', which only introduces the final 'P'.
    if (::poll(&p, 1, 30) <= 0) return;
    char c;
    if (::read(0, &c, 1) <= 0) return;
    // A CSI or SS3 sequence ends at its final byte, a letter or '~'.
    if ((c >= 'A' && c <= 'Z' && c != 'O') || (c >= 'a' && c <= 'z') || c == '~') return;
  }
}

}  // namespace

void terminal::SaveModes() {
  if (termios_saved || !::isatty(0)) return;
  if (::tcgetattr(0, &saved_termios) == 0) {
    // Set only after tcgetattr has filled saved_termios, so that the hook never applies modes that
    // were not read.
    termios_saved = true;
    AddExitHook(RestoreHook, true);
  }
}

bool terminal::AtEndOfInput() {
  return in_eof;
}

void terminal::NoteEndOfInput() {
  in_eof = true;
}

bool StdoutIsTerminal() {
  return ::isatty(1) == 1;
}
bool StdinIsTerminal() {
  return ::isatty(0) == 1;
}

void WaitKey() {
  if (!StdinIsTerminal()) return;
  FlushOutput(stdout);
  terminal::SaveModes();
  in_pos = in_len = 0;  // the rest of a line typed for an answer is not the key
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

namespace terminal {

int NextChar() {
  if (in_pos == in_len) {
    if (in_eof) return EOF;
    FlushOutput(stdout);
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

std::string ExpandHome(const std::string& name) {
  if (name.empty() || name[0] != '~') return name;
  size_t end = name.find('/');
  // For "~ann/x" end is 4, so user is "ann" and "/x" is put behind the home directory; "~/x" gives
  // an empty user, meaning the one running the program.
  std::string user = name.substr(1, end == std::string::npos ? std::string::npos : end - 1);
  const char* home = nullptr;
  if (user.empty()) {
    home = std::getenv("HOME");
    if (!home || !*home) {
      const struct passwd* pw = ::getpwuid(::getuid());
      home = pw ? pw->pw_dir : nullptr;
    }
  } else {
    const struct passwd* pw = ::getpwnam(user.c_str());
    home = pw ? pw->pw_dir : nullptr;
  }
  if (!home) return name;  // no such user: the name stands as typed
  return std::string(home) + (end == std::string::npos ? "" : name.substr(end));
}

// A terminal here always takes escape sequences.
bool ClearByConsole() {
  return false;
}
bool ColourByConsole(int) {
  return false;
}
bool CursorByConsole(int, int) {
  return false;
}

void DefaultColourNow() {
  if (!::isatty(1)) return;
  static const char reset[] = "\x1b[0m";
  ssize_t ignored = ::write(1, reset, sizeof reset - 1);
  (void)ignored;
}

}  // namespace terminal
}  // namespace host
