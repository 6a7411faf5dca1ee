// dorven from start to the endless playing loop over 1.PAC .. 200.PAC.
#pragma once

#include "host/core/game_files.h"
#include "player/player_state.h"

namespace player {

inline constexpr const char* kPaletteName = host::kPaletteFileName;
inline constexpr char kConfigName[] = "DORVEN.CFG";

// The text start-up: title, palette file, PAC search, configuration, the machine
// check. Ends the program (status 1) when the palette file or every PAC file is
// missing.
void StartUp(Player& player);

// Graphics mode and the playing loop; ends only through a key (endPlayer).
[[noreturn]] void PlayForever(Player& player);

// StartUp, then PlayForever on player.video (the program's display when none is set).
[[noreturn]] void RunDorven(Player& player);

}  // namespace player
