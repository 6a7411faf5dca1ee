// Reads a level file written by gorvex back and checks what must hold for every map:
// CR LF line ends, counts that match their lists, vertex and texture indices in range,
// WALK equal to ADJOIN, and mirrors that point at each other.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

struct LevWall {
  int left = 0, right = 0, middle = 0, top = 0, bottom = 0;
  int adjoin = 0, mirror = 0, walk = 0;
  unsigned firstFlags = 0, thirdFlags = 0;
};

struct LevSector {
  int number = 0;
  int floorTexture = 0, ceilingTexture = 0;
  unsigned flags = 0;
  int vertexCount = 0;
  std::vector<LevWall> walls;
};

struct LevFile {
  std::vector<std::string> textures;
  std::vector<LevSector> sectors;
};

// The problems found, at most a few dozen, each naming where it was found; empty when
// the file is sound. The parsed file goes to *parsed when given.
std::vector<std::string> CheckLevel(const std::string& text, LevFile* parsed = nullptr);

}  // namespace testing_support
