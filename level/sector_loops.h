// A sector's walls joined into closed loops: its outline and the outlines of its
// islands. A sector's area is what its loops enclose under the even-odd rule, so an
// island inside a sector is left out of it, whatever the direction of its walls.
#pragma once

#include <cstddef>
#include <vector>

#include "level/lev_records.h"

namespace level {

struct SectorLoops {
  // Each loop's vertex numbers in walking order, its first vertex again at its end;
  // loop i is vertices[starts[i]] .. vertices[starts[i + 1] - 1].
  std::vector<int> vertices;
  std::vector<size_t> starts;
  // False when a loop does not close through the vertex numbers; the loops are then
  // those walked before it.
  bool closed = true;
  // When not closed: the wall at whose end the walk found no wall to go on with, and
  // that vertex (-1 when the wall's own vertex numbers are outside the sector's list).
  int openWall = -1;
  int openVertex = -1;

  size_t LoopCount() const { return starts.empty() ? 0 : starts.size() - 1; }
};

// Walks sector after sector, keeping its working lists from one to the next.
class SectorLoopWalker {
 public:
  // Each wall is taken once, in either direction: a loop starts at an unused wall's
  // left vertex and goes on through the next unused wall at each vertex it reaches,
  // in wall order, until it is back at its start. The walk is linear in the walls.
  // The result is valid until the next Walk.
  const SectorLoops& Walk(const LevSector& sector);

 private:
  SectorLoops loops_;
  std::vector<size_t> first_;   // per vertex: where its walls start in at_
  std::vector<size_t> at_;      // the walls at each vertex, both ends counted
  std::vector<size_t> cursor_;  // per vertex: the next of its walls to look at
  std::vector<char> used_;
};

// Whether the point (x, z) lies inside the sector by the even-odd rule over its walls
// (so in none of its islands); a wall whose vertex numbers are outside the sector's
// list is left out.
bool SectorContains(const LevSector& sector, double x, double z);

}  // namespace level
