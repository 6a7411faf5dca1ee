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

// Remembers that the text colour was changed, so that every way out resets it.
void NoteColourChanged();
// True when it had been changed (and is now to be reset by the caller).
bool ForgetColourChange();

}  // namespace host::terminal
