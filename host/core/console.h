// The text screen and the keyboard of the console tools, and the text-mode lines of
// the graphics programs. On a terminal they behave as the PC's did; in batch use
// (output or input not a terminal) clears, colours and key waits do nothing, so
// that piped answers give the whole output without pauses.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace host {

bool StdoutIsTerminal();
bool StdinIsTerminal();

// Clears the text screen and puts the cursor at the top left (terminal only).
void ClearScreen();
void Print(std::string_view text);
// Text colour (0..15, the PC's text attributes) and cursor position (1-based).
void SetTextColour(int colour);
void SetCursor(int row, int column);
// Back to the terminal's default colour, as the text mode leaves it.
void ResetTextColour();

// An answer to a question. Typed at a terminal: the whole line with leading and
// trailing blanks removed (a name may hold blanks), read with line editing when
// standard output is a terminal too (arrows, history, Tab completion of file names),
// a leading "~" expanded to the home directory; lines of blanks only are passed over.
// Piped: the next word, leading white space skipped and ending at the next white
// space, so that scripts may put several answers on one line. Nothing at the end of
// input.
std::optional<std::string> ReadAnswer();
// As ReadAnswer, but end of input stops the program with a message and status 1.
std::string ReadAnswerOrStop();

// Waits for one key press without echo (terminal only; otherwise returns at once and
// consumes nothing). The rest of a line typed for an answer is not taken as the key;
// an extended key (arrow, function key) counts once.
void WaitKey();

}  // namespace host
