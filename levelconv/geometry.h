// DOOM sectors to DF sectors: one DF sector for every DOOM sector, with its own vertex
// and wall lists, each wall knowing the sector on the other side (adjoin) and its own
// number in that sector's wall list (mirror).
#pragma once

#include "levelconv/gorvex_state.h"
#include "wad/map_records.h"

namespace levelconv {

// Once, before the texture section is written: the texture list (with KeepTextures),
// the side-wall table and the sides of every sector, with its console messages.
void BuildLists(Gorvex& g);

// Fills g.sectorBuild with sector s.
void AssembleSector(Gorvex& g, int s);

int AddVertex(Gorvex& g, int vertexIndex);
void AddWall(Gorvex& g, int left, int right, const SectorSide& side, int adjoin, int mirror);

}  // namespace levelconv
