// dorven from start to the endless playing loop over 1.PAC .. 200.PAC.
#pragma once

#include "host/video/test_settings.h"
#include "player/player_state.h"

namespace player {

inline constexpr char kConfigName[] = "DORVEN.CFG";

// The text start-up: title, palette file, PAC search, configuration. Stops the program
// (status 1) when the palette file or every PAC file is missing.
void StartUp(Player& player);

// The machine check on player.video, whose outcome never stops the player; without any
// display it stops the program (status 1) rather than play unseen.
void CheckMachine(Player& player, const host::MachineOverrides& machine);

// Graphics mode and the playing loop; ends only through a key (endPlayer's stop).
[[noreturn]] void PlayForever(Player& player);

// StartUp, the check and PlayForever, on player.video or, when none is set, on the
// display that the settings ask for, opened once the start-up has found its files.
[[noreturn]] void RunDorven(Player& player, const host::TestSettings& settings);

}  // namespace player
