// Answers to the programs' questions: a whole line typed at a terminal, with line
// editing when the screen is the terminal too, or the next word of piped input. Apart
// from the rest of the console, so that a program that asks nothing does not carry
// the line editor.
#include <cstdio>
#include <string>

#include "host/core/console.h"
#include "host/core/program_main.h"
#include "host/core/standard_streams.h"
#include "host/core/terminal.h"

namespace host {
namespace {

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
  std::string prompt = terminal::LineTail();
  for (;;) {
    std::optional<std::string> line;
    if (editing) {
      // The editor prints the prompt itself; the carriage return puts it over the
      // copy already on the screen.
      if (!prompt.empty()) std::fputs("\r", stdout);
      line = terminal::ReadEditedLine(prompt);
    } else {
      std::string typed;
      int c = terminal::NextChar();
      if (c == EOF) return std::nullopt;
      for (; c != EOF && c != '\n'; c = terminal::NextChar()) typed.push_back(static_cast<char>(c));
      line = typed;
    }
    if (!line) return std::nullopt;
    terminal::LineTail().clear();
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

std::optional<std::string> ReadAnswer() {
  FlushOutput(stdout);
  return StdinIsTerminal() ? ReadTypedAnswer() : ReadPipedWord();
}

std::string ReadAnswerOrStop() {
  auto answer = ReadAnswer();
  if (!answer) throw Failure("end of input while waiting for an answer");
  return *answer;
}

}  // namespace host
