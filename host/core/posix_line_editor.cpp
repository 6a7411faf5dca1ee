// Line editing of answers typed at a terminal, through libedit: arrows, history and
// Tab completion of file names. Only programs that ask questions link it.
#include <editline/readline.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/core/exit_hooks.h"
#include "host/core/file_info.h"
#include "host/core/posix_terminal.h"
#include "host/core/standard_streams.h"
#include "host/core/terminal.h"

namespace host::terminal {
namespace {

// The names that complete what was typed, in order: the typed directory part kept as
// typed ("~/" too), a directory's name ending in '/'. Hidden names only when the typed
// part of the name starts with a dot.
std::vector<std::string> Completions(const std::string& typed) {
  size_t slash = typed.find_last_of('/');
  std::string dirPart = slash == std::string::npos ? "" : typed.substr(0, slash + 1);
  std::string leaf = slash == std::string::npos ? typed : typed.substr(slash + 1);
  std::string hostDir = ExpandHome(dirPart);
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

// The editor reads keys as characters of the locale's character set and drops bytes
// that are none, which the C locale's ASCII makes of every letter beyond it. While it
// reads, the character set is the user's (their terminal's), or UTF-8 where the user's
// is the C locale's; the program's own text handling stays in the C locale.
class UserCharacterSet {
 public:
  UserCharacterSet() : saved_(std::setlocale(LC_CTYPE, nullptr)) {
    const char* set = std::setlocale(LC_CTYPE, "");
    if (!set || std::strcmp(set, "C") == 0 || std::strcmp(set, "POSIX") == 0)
      std::setlocale(LC_CTYPE, "C.UTF-8");
  }
  ~UserCharacterSet() { std::setlocale(LC_CTYPE, saved_.c_str()); }
  UserCharacterSet(const UserCharacterSet&) = delete;
  UserCharacterSet& operator=(const UserCharacterSet&) = delete;

 private:
  std::string saved_;
};

}  // namespace

std::optional<std::string> ReadEditedLine(const std::string& prompt) {
  if (AtEndOfInput()) return std::nullopt;
  // The editor changes the terminal's modes while it reads: a signal meanwhile must
  // still find the modes the program started with.
  SaveModes();
  UserCharacterSet characters;
  SetUpLineEditing();
  FlushOutput(stdout);
  char* typed = ::readline(prompt.c_str());
  if (!typed) {
    NoteEndOfInput();
    return std::nullopt;
  }
  std::string line = typed;
  std::free(typed);
  if (line.find_first_not_of(" \t") != std::string::npos) ::add_history(line.c_str());
  return line;
}

}  // namespace host::terminal
