// A sector's walls joined into loops, and the even-odd test of a point inside a sector:
// outlines with islands, walls in any order and direction, loops that do not close.
#include "level/sector_loops.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using level::LevSector;

// A sector of the given corners and walls (pairs of vertex numbers).
LevSector Sector(const std::vector<std::pair<double, double>>& corners,
                 const std::vector<std::pair<int, int>>& walls) {
  LevSector s;
  for (auto [x, z] : corners) s.vertices.push_back({x, z});
  for (auto [a, b] : walls) {
    level::LevWall w;
    w.left = a;
    w.right = b;
    s.walls.push_back(w);
  }
  return s;
}

// A room of 0..100 square with a pillar 40..60 square: vertices 0-3 the room, 4-7 the
// pillar, the pillar's walls given first and backwards.
LevSector RoomWithPillar() {
  return Sector({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {40, 40}, {60, 40}, {60, 60}, {40, 60}},
                {{5, 4}, {6, 5}, {7, 6}, {4, 7}, {0, 1}, {1, 2}, {2, 3}, {3, 0}});
}

std::string Loops(const level::SectorLoops& loops) {
  std::string out;
  for (size_t i = 0; i < loops.LoopCount(); ++i) {
    out += "[";
    for (size_t k = loops.starts[i]; k < loops.starts[i + 1]; ++k)
      out += std::to_string(loops.vertices[k]) + (k + 1 < loops.starts[i + 1] ? " " : "");
    out += "]";
  }
  return out;
}

TEST(SectorLoops, JoinsWallsIntoClosedLoops) {
  struct Case {
    const char* name;
    LevSector sector;
    std::string loops;
  } cases[] = {
      {"a room with a pillar", RoomWithPillar(), "[5 4 7 6 5][0 1 2 3 0]"},
      {"walls out of order, one reversed",
       Sector({{0, 0}, {1, 0}, {1, 1}}, {{2, 0}, {0, 1}, {2, 1}}), "[2 0 1 2]"},
      {"two loops through one vertex",
       Sector({{0, 0}, {1, 0}, {1, 1}, {-1, 0}, {-1, -1}},
              {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {3, 4}, {4, 0}}),
       "[0 1 2 0][0 3 4 0]"},
      {"no walls", Sector({{0, 0}}, {}), ""},
  };
  level::SectorLoopWalker walker;  // one walker for all: its lists are reused
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const level::SectorLoops& loops = walker.Walk(c.sector);
    EXPECT_TRUE(loops.closed);
    EXPECT_EQ(Loops(loops), c.loops);
  }
}

TEST(SectorLoops, SaysWhereALoopDoesNotClose) {
  struct Case {
    const char* name;
    LevSector sector;
    int wall, vertex;
  } cases[] = {
      {"a missing wall", Sector({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{0, 1}, {1, 2}, {2, 3}}), 2, 3},
      {"a vertex number past the list", Sector({{0, 0}, {1, 0}}, {{0, 1}, {1, 2}}), 1, -1},
      {"a negative vertex number", Sector({{0, 0}, {1, 0}}, {{-1, 0}}), 0, -1},
  };
  level::SectorLoopWalker walker;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const level::SectorLoops& loops = walker.Walk(c.sector);
    EXPECT_FALSE(loops.closed);
    EXPECT_EQ(loops.openWall, c.wall);
    EXPECT_EQ(loops.openVertex, c.vertex);
  }
  // A closed loop before the open one is kept.
  LevSector s = RoomWithPillar();
  s.walls.pop_back();
  const level::SectorLoops& loops = walker.Walk(s);
  EXPECT_FALSE(loops.closed);
  EXPECT_EQ(Loops(loops), "[5 4 7 6 5]");
}

TEST(SectorContains, TheEvenOddRuleOverTheWalls) {
  const LevSector s = RoomWithPillar();
  struct Case {
    double x, z;
    bool inside;
  } cases[] = {
      {10, 10, true},  {90, 50, true},   {50, 50, false},  // the pillar is no part of it
      {-1, 50, false}, {101, 50, false}, {50, 120, false}, {39.9, 50, true}, {60.1, 59.9, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(level::SectorContains(s, c.x, c.z), c.inside) << c.x << "," << c.z;
  // Walls whose vertices are not the sector's are left out; no wall, no inside.
  LevSector broken = s;
  broken.walls[0].left = 99;
  EXPECT_TRUE(level::SectorContains(broken, 10, 10));
  EXPECT_FALSE(level::SectorContains(Sector({{0, 0}}, {}), 0, 0));
}

}  // namespace
