// The working tables of the conversion: the sides that face each sector, made once so
// that every wall knows the number of the wall on the other side of its linedef, and
// the lookup of a sector's vertices by their DOOM coordinates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "wad/map_records.h"

namespace levelconv {

// A vertex in DOOM units.
struct SectorVertex {
  int16_t x = 0;
  int16_t z = 0;  // the DOOM y
  bool operator==(const SectorVertex&) const = default;
};

// Finds a vertex of the sector's list by its coordinates in constant time, so that a
// sector of many walls does not cost the square of their number.
class VertexLookup {
 public:
  int Find(const std::vector<SectorVertex>& list, SectorVertex v) const;
  // Called after v was appended to list.
  void Added(const std::vector<SectorVertex>& list);
  void Clear();

 private:
  size_t SlotOf(SectorVertex v) const;
  void Grow(const std::vector<SectorVertex>& list);
  std::vector<int> slots_;  // vertex list index, -1 for an empty slot
  std::vector<size_t> used_;
  int shift_ = 64;  // 64 - log2(slots_.size())
};

// One entry per linedef: for each side, its wall number in the wall list of the sector
// it faces, and that sector; -1 for an absent side or for a side whose sector index is
// not a sector of the map (such a side gets no wall).
struct SideWallEntry {
  int leftWall = -1;
  int rightWall = -1;
  int leftSector = -1;
  int rightSector = -1;
};

// One side of a linedef that faces a sector, with what its wall needs of the linedef
// and the sidedef, read once when the sides are listed.
struct SectorSide {
  int linedef = 0;
  bool left = false;
  int16_t start = 0;  // the linedef's vertex indices
  int16_t end = 0;
  uint16_t flags = 0;  // the linedef's
  int16_t special = 0;
  int16_t xOffset = 0;  // the sidedef's
  int16_t yOffset = 0;
  wad::NameField upper;
  wad::NameField middle;
  wad::NameField lower;
};

// The sides that face each sector, in linedef order with the right side of a linedef
// before its left: sides[start[s] .. start[s + 1]) for sector s. This is the order in
// which a sector's walls are listed.
struct SectorSides {
  std::vector<int> start;
  std::vector<SectorSide> sides;
};

}  // namespace levelconv
