// The records of one DOOM map read whole, with what the conversion of its things and
// specials asks of them: the sector each side faces, each sector's neighbours and the
// sectors of each tag.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "levelconv/map_lumps.h"
#include "wad/lump_window.h"
#include "wad/map_records.h"

namespace wadlevel {

struct MapData {
  std::vector<wad::MapVertex> vertices;
  std::vector<wad::MapLinedef> linedefs;
  std::vector<wad::MapSidedef> sidedefs;
  std::vector<wad::MapSector> sectors;
  std::vector<wad::MapThing> things;
  // Per sector: the sectors across its two-sided linedefs, each once, in linedef order.
  std::vector<std::vector<int>> neighbours;
  std::unordered_map<int16_t, std::vector<int>> sectorsByTag;  // in sector order

  // The sector that a side of the linedef faces; -1 for an absent side, a sidedef
  // index outside the map or a sector index outside it.
  int SideSector(int linedef, bool left) const;
  // The sectors of that tag, in order; empty for none.
  const std::vector<int>& Tagged(int16_t tag) const;
};

// Reads every record of the four geometry lumps and of THINGS. Throws wad::RecordError
// only for a lump that shrank since it was opened.
MapData ReadMapData(levelconv::MapLumps& lumps, wad::LumpWindow& things);

}  // namespace wadlevel
