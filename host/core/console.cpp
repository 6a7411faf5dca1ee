#include "host/core/console.h"

#include <cstdio>
#include <string>

#include "host/core/exit_hooks.h"
#include "host/core/terminal.h"

namespace host {
namespace {

// What was printed since the last line end: the editor shows it again as the prompt
// when it redraws the line being typed.
std::string line_tail;

// Set while the text colour differs from the terminal's default, so that every way
// out puts the default back.
volatile bool colour_changed = false;

void Emit(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
}

void DefaultColourAtExit() {
  if (!colour_changed) return;
  colour_changed = false;
  terminal::DefaultColourNow();
}

}  // namespace

std::string& terminal::LineTail() {
  return line_tail;
}

void ClearScreen() {
  if (!StdoutIsTerminal()) return;
  if (!terminal::ClearByConsole()) Emit("\x1b[2J\x1b[H");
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
  const int c = colour & 15;
  if (!terminal::ColourByConsole(c)) {
    // PC text colours 0..15 in their order (blue and red swapped against ANSI's).
    static const int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    Emit("\x1b[" + std::string(c >= 8 ? "1;" : "22;") + std::to_string(30 + ansi[c & 7]) + "m");
  }
  colour_changed = true;
  AddExitHook(DefaultColourAtExit, true);
}

void ResetTextColour() {
  if (!StdoutIsTerminal()) return;
  std::fflush(stdout);  // what was printed keeps its colour
  DefaultColourAtExit();
}

void SetCursor(int row, int column) {
  if (!StdoutIsTerminal()) return;
  if (!terminal::CursorByConsole(row, column))
    Emit("\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H");
  line_tail.clear();
}

}  // namespace host
