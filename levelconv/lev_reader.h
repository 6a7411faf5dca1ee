// Reads a DF level file "LEV 2.1" as gorvex writes it and as the game's own levels are
// written. The text is line-oriented:
//
//   LEV 2.1
//   TEXTURES n            then n lines   TEXTURE: NAME.BM
//   NUMSECTORS n          then n blocks:
//   SECTOR number
//     NAME [name]
//     AMBIENT n
//     FLOOR TEXTURE   index x-offset z-offset n
//     FLOOR ALTITUDE  distance
//     CEILING TEXTURE index x-offset z-offset n
//     CEILING ALTITUDE distance
//     SECOND ALTITUDE distance
//     FLAGS first second third
//     LAYER n
//     VERTICES n          then n lines   X: distance Z: distance
//     WALLS n             then n lines   WALL LEFT: v RIGHT: v MID: t x y n TOP: t x y n
//                                        BOT: t x y n SIGN: n x y ADJOIN: s MIRROR: w
//                                        WALK: s FLAGS: a b c LIGHT: n
//
// Words are separated by any run of blanks, tabs or colons, so "LEFT:0", "LEFT: 0" and
// "LEFT :0" are the same; a line ends in LF or CR LF; '#' starts a comment that runs
// to the end of the line; empty lines are skipped everywhere. Lines and wall fields of
// other keywords are skipped. A count must match the lines that follow it, and a
// wall's vertex numbers must be vertices of its sector; every other fault of the text
// is an error too, reported with its line number, and so is a last line of words
// without a line end, which is what a file cut short ends in. Memory grows with the text, never
// with the counts it claims.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace levelconv {

struct LevVertex {
  double x = 0;
  double z = 0;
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
  // The number after each texture's offsets (gorvex writes 0).
  int middleTail = 0, topTail = 0, bottomTail = 0;
  int sign = -1;
  LevOffsets signOffsets;
  int adjoin = -1;  // the sector on the other side, -1 for none
  int mirror = -1;  // that side's wall number in the adjoined sector
  int walk = -1;
  uint32_t firstFlags = 0, secondFlags = 0, thirdFlags = 0;
  int light = 0;
  int line = 0;  // where the wall stands in the text
};

struct LevSector {
  int number = 0;  // as written after SECTOR
  std::string name;
  int ambient = 0;
  int floorTexture = 0, ceilingTexture = 0;
  LevOffsets floorOffsets, ceilingOffsets;
  int floorTail = 0, ceilingTail = 0;  // the number after the offsets (gorvex writes 2)
  double floorAltitude = 0, ceilingAltitude = 0, secondAltitude = 0;
  uint32_t flags = 0, secondFlags = 0, thirdFlags = 0;
  int layer = 0;
  std::vector<LevVertex> vertices;
  std::vector<LevWall> walls;
  int line = 0;  // of the SECTOR keyword
};

// Something the reader accepted but that a level written by gorvex or the game never
// holds.
struct LevNotice {
  int line = 0;
  std::string text;
};

struct LevLevel {
  std::string version;                // "2.1"
  std::vector<std::string> textures;  // as written, e.g. "IF1.BM"
  std::vector<LevSector> sectors;
  std::vector<LevNotice> warnings;
  int lines = 0;  // lines in the text
};

// A fault of the text: its line (1 for the first) and what was expected there.
class LevReadError : public std::runtime_error {
 public:
  LevReadError(int line, const std::string& what)
      : std::runtime_error("line " + std::to_string(line) + ": " + what), line_(line) {}
  int line() const { return line_; }

 private:
  int line_;
};

// The largest distance the reader takes, in level units: far beyond any level, small
// enough that sums and differences of distances stay exact enough to draw.
constexpr double kLevMaxDistance = 1e6;

// Throws LevReadError for the first fault.
LevLevel ReadLevel(std::string_view text);

}  // namespace levelconv
