// Showing one PAC file: its palette, two passes with the frames centred and one pass
// as pages of 3 × 2 cells. A key at any key test ends the program.
#pragma once

#include <string>

#include "player/player_state.h"

namespace player {

// The title line of the text screen.
inline constexpr char kTitle[] = "DORVEN Velmo 95";

// The 17 name bytes, a blank, the number with a blank in front, ".pac".
std::string Caption(const Player& player, int fileNumber);

// Shows the file and closes it; false when it could not be opened. Makes one key test
// before it opens the file, so that files without frames can be ended too.
bool playPac(Player& player, int fileNumber);

void CentredPass(Player& player, int fileNumber);
void GridPass(Player& player);

// A key waiting (it is consumed) ends the program through endPlayer.
void testKey(Player& player);

// Closes the PAC file, goes back to the text screen with the title and ends the
// program with 0 (a thrown Stop).
[[noreturn]] void endPlayer(Player& player);

// The title in colour 3 at row 1, column 1.
void PrintTitle();

}  // namespace player
