// The per-OS side of the console (console.cpp holds what every system shares): the
// terminal device, raw key waits, line editing and the input buffer. Used only inside
// host/core.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace host::terminal {

// The next byte of standard input, from our own buffer (so that a key wait can throw
// away what was typed ahead); EOF at the end of the input.
int NextChar();

// One line typed at the terminal, with line editing (arrows, history, Tab completion
// of file names), without its line end; nothing at the end of input. The prompt is
// the part of the current line already printed, which the editor shows again when it
// redraws the line.
std::optional<std::string> ReadEditedLine(const std::string& prompt);

// A name the user typed, with a leading "~" or "~user" expanded to that home
// directory; other names as they are.
std::string ExpandHome(const std::string& name);

// What was printed since the last line end (console.cpp keeps it): the editor shows
// it again as the prompt when it redraws the line being typed.
std::string& LineTail();

// Where standard output is a terminal that does not take escape sequences (a Windows
// console without virtual-terminal processing), the console's own functions clear it,
// set the colour (0..15, the PC's text attributes) and move the cursor (1-based):
// each returns true once done, false where console.cpp is to write the sequence.
bool ClearByConsole();
bool ColourByConsole(int colour);
bool CursorByConsole(int row, int column);
// Puts the terminal's default colour back at once, without standard output's buffer;
// signal-safe, for every way out.
void DefaultColourNow();

}  // namespace host::terminal
