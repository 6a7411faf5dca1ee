#include "host/core/console.h"

#include <cstdio>
#include <string>

#include "host/core/terminal.h"

namespace host {
namespace {

// What was printed since the last line end: the editor shows it again as the prompt
// when it redraws the line being typed.
std::string line_tail;

void Emit(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
}

}  // namespace

std::string& terminal::LineTail() {
  return line_tail;
}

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

}  // namespace host
