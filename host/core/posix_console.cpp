#include <editline/readline.h>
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
#include "host/core/file_info.h"
#include "host/core/terminal.h"

namespace host {
namespace {

char in_buf[4096];
size_t in_pos = 0;
size_t in_len = 0;
bool in_eof = false;

struct termios saved_termios;
volatile bool termios_saved = false;
volatile bool colour_changed = false;

void RestoreHook() {
  if (colour_changed && ::isatty(1)) {
    static const char reset[] = "\x1b[0m";
    ssize_t ignored = ::write(1, reset, sizeof reset - 1);
    (void)ignored;
    colour_changed = false;
  }
  if (termios_saved) ::tcsetattr(0, TCSANOW, &saved_termios);
}

void SaveTerminal() {
  if (termios_saved || !::isatty(0)) return;
  if (::tcgetattr(0, &saved_termios) == 0) {
    termios_saved = true;
    AddExitHook(RestoreHook, true);
  }
}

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

// The names that complete what was typed, in order: the typed directory part kept as
// typed ("~/" too), a directory's name ending in '/'. Hidden names only when the typed
// part of the name starts with a dot.
std::vector<std::string> Completions(const std::string& typed) {
  size_t slash = typed.find_last_of('/');
  std::string dirPart = slash == std::string::npos ? "" : typed.substr(0, slash + 1);
  std::string leaf = slash == std::string::npos ? typed : typed.substr(slash + 1);
  std::string hostDir = terminal::ExpandHome(dirPart);
  std::vector<std::string> found;
  for (const std::string& name : DirectoryEntries(hostDir).value_or(std::vector<std::string>{})) {
    if (name.compare(0, leaf.size(), leaf) != 0) continue;
    if (name[0] == '.' && (leaf.empty() || leaf[0] != '.')) continue;
    found.push_back(dirPart + name + (IsDirectory(hostDir + name) ? "/" : ""));
  }
  std::sort(found.begin(), found.end());
  return found;
}

char* NextCompletion(const char* text, int state) {
  static std::vector<std::string> found;
  static size_t next = 0;
  if (state == 0) {
    found = Completions(text);
    next = 0;
  }
  return next < found.size() ? ::strdup(found[next++].c_str()) : nullptr;
}

// Tab completes the whole line as one file name, blanks and all. Given as the attempted
// completion, so that the editor inserts the name as it is (its own quoting of blanks
// would make a name that does not exist), and with nothing appended, so that typing
// goes on inside a completed directory.
char** CompleteFileName(const char* text, int, int) {
  rl_attempted_completion_over = 1;
  rl_completion_append_character = '\0';
  return rl_completion_matches(text, NextCompletion);
}

void SetUpLineEditing() {
  static bool done = false;
  if (done) return;
  done = true;
  rl_readline_name = ProgramName().c_str();
  // The whole line is one file name, blanks and all: completion looks at all of it.
  static char noBreaks[] = "";
  rl_basic_word_break_characters = noBreaks;
  rl_completer_word_break_characters = noBreaks;
  rl_attempted_completion_function = CompleteFileName;
  rl_initialize();
  using_history();
}

}  // namespace

bool StdoutIsTerminal() {
  return ::isatty(1) == 1;
}
bool StdinIsTerminal() {
  return ::isatty(0) == 1;
}

void WaitKey() {
  if (!StdinIsTerminal()) return;
  std::fflush(stdout);
  SaveTerminal();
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

void RestoreTerminal() {
  RestoreHook();
}

namespace terminal {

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

std::optional<std::string> ReadEditedLine(const std::string& prompt) {
  if (in_eof) return std::nullopt;
  // The editor changes the terminal's modes while it reads: a signal meanwhile must
  // still find the modes the program started with.
  SaveTerminal();
  SetUpLineEditing();
  std::fflush(stdout);
  char* typed = ::readline(prompt.c_str());
  if (!typed) {
    in_eof = true;
    return std::nullopt;
  }
  std::string line = typed;
  std::free(typed);
  if (line.find_first_not_of(" \t") != std::string::npos) ::add_history(line.c_str());
  return line;
}

std::string ExpandHome(const std::string& name) {
  if (name.empty() || name[0] != '~') return name;
  size_t end = name.find('/');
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
