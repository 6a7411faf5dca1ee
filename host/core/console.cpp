#include "host/core/console.h"

#include <cstdio>
#include <string>

#include "host/core/program_main.h"
#include "host/core/terminal.h"

namespace host {
namespace {

// What was printed since the last line end: the editor shows it again as the prompt
// when it redraws the line being typed.
std::string line_tail;

void Emit(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
}

bool IsBlank(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string Trimmed(const std::string& line) {
  size_t first = 0;
  while (first < line.size() && IsBlank(static_cast<unsigned char>(line[first]))) ++first;
  size_t last = line.size();
  while (last > first && IsBlank(static_cast<unsigned char>(line[last - 1]))) --last;
  return line.substr(first, last - first);
}

// The next line that holds more than blanks, trimmed: typed at a terminal.
std::optional<std::string> ReadTypedAnswer() {
  const bool editing = StdoutIsTerminal();
  std::string prompt = line_tail;
  for (;;) {
    std::optional<std::string> line;
    if (editing) {
      // The editor prints the prompt itself; the carriage return puts it over the
      // copy already on the screen.
      if (!prompt.empty()) Emit("\r");
      line = terminal::ReadEditedLine(prompt);
    } else {
      std::string typed;
      int c = terminal::NextChar();
      if (c == EOF) return std::nullopt;
      for (; c != EOF && c != '\n'; c = terminal::NextChar()) typed.push_back(static_cast<char>(c));
      line = typed;
    }
    if (!line) return std::nullopt;
    line_tail.clear();
    std::string answer = Trimmed(*line);
    if (!answer.empty()) return terminal::ExpandHome(answer);
  }
}

// The next word of piped input: leading white space skipped, ends at the next white
// space, so that a script may give several answers on one line.
std::optional<std::string> ReadPipedWord() {
  int c = terminal::NextChar();
  while (c != EOF && IsBlank(c)) c = terminal::NextChar();
  if (c == EOF) return std::nullopt;
  std::string word;
  while (c != EOF && !IsBlank(c)) {
    word.push_back(static_cast<char>(c));
    c = terminal::NextChar();
  }
  return word;
}

}  // namespace

void ClearScreen() {
  if (!StdoutIsTerminal()) return;
  Emit("\x1b[2J\x1b[H");
  line_tail.clear();
}

void Print(std::string_view text) {
  Emit(text);
  size_t end = text.find_last_of('\n');
  if (end == std::string_view::npos)
    line_tail.append(text);
  else
    line_tail.assign(text.substr(end + 1));
}

void SetTextColour(int colour) {
  if (!StdoutIsTerminal()) return;
  // PC text colours 0..15 in their order (blue and red swapped against ANSI's).
  static const int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  int c = colour & 15;
  std::string seq =
      "\x1b[" + std::string(c >= 8 ? "1;" : "22;") + std::to_string(30 + ansi[c & 7]) + "m";
  Emit(seq);
  terminal::NoteColourChanged();
}

void ResetTextColour() {
  if (StdoutIsTerminal() && terminal::ForgetColourChange()) Emit("\x1b[0m");
}

void SetCursor(int row, int column) {
  if (!StdoutIsTerminal()) return;
  Emit("\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H");
  line_tail.clear();
}

std::optional<std::string> ReadAnswer() {
  std::fflush(stdout);
  return StdinIsTerminal() ? ReadTypedAnswer() : ReadPipedWord();
}

std::string ReadAnswerOrStop() {
  auto answer = ReadAnswer();
  if (!answer) throw Failure("end of input while waiting for an answer");
  return *answer;
}

}  // namespace host
