// The records of a DF level file "LEV 2.1": its header, its texture list and its
// sectors, each sector with its own vertex and wall lists. Distances are in level
// units; altitudes grow downwards. Every record keeps the line it was read from (0 for
// a record made in memory), so that a check can name it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace level {

struct LevVertex {
  double x = 0;
  double z = 0;
  int line = 0;
};

// The two offsets written after a texture index.
struct LevOffsets {
  double x = 0;
  double y = 0;
};

struct LevWall {
  int left = 0;  // indices into the sector's vertex list
  int right = 0;
  int middle = 0;  // texture indices
  int top = 0;
  int bottom = 0;
  LevOffsets middleOffsets, topOffsets, bottomOffsets;
  // The number after each texture's offsets.
  int middleTail = 0, topTail = 0, bottomTail = 0;
  int sign = -1;
  LevOffsets signOffsets;
  int adjoin = -1;  // the sector on the other side, -1 for none
  int mirror = -1;  // that side's wall number in the adjoined sector
  int walk = -1;
  uint32_t firstFlags = 0, secondFlags = 0, thirdFlags = 0;
  int light = 0;
  int line = 0;
};

struct LevSector {
  int number = 0;  // as written after SECTOR
  std::string name;
  int ambient = 0;
  int floorTexture = 0, ceilingTexture = 0;
  LevOffsets floorOffsets, ceilingOffsets;
  int floorTail = 0, ceilingTail = 0;  // the number after the offsets
  double floorAltitude = 0, ceilingAltitude = 0, secondAltitude = 0;
  uint32_t flags = 0, secondFlags = 0, thirdFlags = 0;
  int layer = 0;
  std::vector<LevVertex> vertices;
  std::vector<LevWall> walls;
  int line = 0;                         // of the SECTOR keyword
  int verticesLine = 0, wallsLine = 0;  // of the count lines
};

struct LevTexture {
  std::string name;  // as written, e.g. "IF1.BM"
  int line = 0;
};

// The lines before the texture list.
struct LevHeader {
  std::string version = "2.1";
  // Written as a comment line after the version when not empty; the reader skips
  // comments and leaves it empty.
  std::string comment;
  std::string levelName;
  std::string palette;
  std::string music;
  double parallaxX = 0, parallaxZ = 0;
  int versionLine = 0, levelNameLine = 0, paletteLine = 0, musicLine = 0, parallaxLine = 0;
};

// Something the reader accepted but that a level written by gorvex or the game never
// holds; check names the kind, as in the faults of the reading (level_text.h).
struct LevNotice {
  int line = 0;
  std::string check;
  std::string text;
};

struct LevLevel {
  LevHeader header;
  std::vector<LevTexture> textures;
  std::vector<LevSector> sectors;
  std::vector<LevNotice> warnings;
  int texturesLine = 0, sectorsLine = 0;  // of TEXTURES and NUMSECTORS
  int lines = 0;                          // lines in the text
};

}  // namespace level
