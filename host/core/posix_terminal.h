// What the POSIX console (posix_console.cpp) shares with its line editor
// (posix_line_editor.cpp), which lives apart so that only programs that ask questions
// load libedit.
#pragma once

namespace host::terminal {

// Saves the terminal's modes once, to be restored on every way out.
void SaveModes();

// Whether the end of standard input was reached, and noting that it was.
bool AtEndOfInput();
void NoteEndOfInput();

}  // namespace host::terminal
