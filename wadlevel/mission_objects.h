// The objects file of a mission: the player (a SPIRIT with LOGIC: PLAYER and EYE: TRUE)
// and a SAFE, the restart point, at DOOM's player 1 start, then DOOM's things as DF
// objects through a thing table, each on the floor of the sector under it.
//
// DOOM spawns a player at every player 1 start and keeps the last one as the player, so
// the last start placed is the one taken; the others are counted as left out. Every
// thing the table does not map, of no skill, only in multiplayer games or in no sector
// is left out and counted; a difficulty DF cannot give exactly is counted approximated.
#pragma once

#include <map>
#include <string>

#include "level/o_file.h"
#include "wadlevel/map_data.h"
#include "wadlevel/mission_geometry.h"
#include "wadlevel/mission_tally.h"
#include "wadlevel/thing_table.h"

namespace wadlevel {

// Throws MissionError (naming mapName) for a map without a player 1 start or whose
// start lies in no sector.
level::ObjectFile ConvertThings(const MapData& map, const MissionGeometry& geometry,
                                const ThingTable& table, const std::string& levelName,
                                const std::string& mapName, MissionTally& tally);

// The objects counted by their logic (by their class when they have none), for the
// report.
std::map<std::string, int> ObjectsByLogic(const level::ObjectFile& file);

}  // namespace wadlevel
