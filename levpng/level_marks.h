// What a level's objects and scripts add to its map: the player start as an arrow in the
// player's direction, enemies and items as dots, the sectors whose lines end the level,
// and a key to the marks in the top left corner.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "level/inf_file.h"
#include "level/lev_records.h"
#include "level/o_file.h"
#include "levpng/level_picture.h"

namespace levpng {

constexpr uint32_t kPlayerColour = 0x40e0ff;
constexpr uint32_t kEnemyColour = 0xff3030;
constexpr uint32_t kItemColour = 0xffd040;
constexpr uint32_t kExitSectorColour = 0x30b060;

struct MapPoint {
  double x = 0, z = 0;
};

struct LevelMarks {
  bool hasPlayer = false;
  MapPoint player;
  double playerYaw = 0;  // degrees, 0 toward +Z, clockwise
  std::vector<MapPoint> enemies, items;
  std::vector<int> exitSectors;  // indices into the level's sectors
};

// The player is the object of LOGIC PLAYER; items are the objects whose logic is one of
// the game's pick-ups (or starts with ITEM); every other object with a logic is an
// enemy; objects without one (restart points, scenery) are not marked. An exit sector
// holds a wall or is itself an item of the scripts whose message completes a goal.
LevelMarks MarksOf(const level::LevLevel& level, const level::ObjectFile* objects,
                   const level::InfFile* scripts);

// The marks over the drawn map, and the key to those present.
void DrawMarks(cairo_t* cr, const MapLayout& layout, const LevelMarks& marks, int size);

// "player, 12 enemies, 30 items, 1 exit sector" for the summary line.
std::string MarksSummary(const LevelMarks& marks);

}  // namespace levpng
