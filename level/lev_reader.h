// Reads a DF level file "LEV 2.1" as gorvex writes it and as the game's own levels are
// written. The text is line-oriented:
//
//   LEV 2.1
//   LEVELNAME name        PALETTE name        MUSIC name        PARALLAX x z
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
// is a fault too, reported with its line number, and so is a last line of words
// without a line end, which is what a file cut short ends in. Memory grows with the
// text, never with the counts it claims.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "level/lev_records.h"

namespace level {

// The kinds of fault, as fixed names for a check to report.
inline constexpr std::string_view kLevMagic = "text.magic";    // not "LEV 2.1" first
inline constexpr std::string_view kLevParse = "text.parse";    // a line that does not fit
inline constexpr std::string_view kLevNumber = "text.number";  // a word where a number belongs
inline constexpr std::string_view kLevCount = "text.count";    // a count that its entries miss
inline constexpr std::string_view kLevVertex = "lev.vertex";   // a wall's vertex not in its sector

struct LevFault {
  int line = 0;  // 1 for the first
  std::string_view check;
  std::string text;  // what was expected there
};

// A fault of the text: its line and what was expected there.
class LevReadError : public std::runtime_error {
 public:
  explicit LevReadError(const LevFault& fault)
      : std::runtime_error("line " + std::to_string(fault.line) + ": " + fault.text),
        fault_(fault) {}
  int line() const { return fault_.line; }
  const LevFault& Fault() const { return fault_; }

 private:
  LevFault fault_;
};

// The largest distance the reader takes, in level units: far beyond any level, small
// enough that sums and differences of distances stay exact enough to draw.
constexpr double kLevMaxDistance = 1e6;

// Throws LevReadError for the first fault.
LevLevel ReadLevel(std::string_view text);

// Reads on past every fault it can step over, each collected in order: a count that its
// entries miss (the entries there are kept), a line that does not fit, a number that is
// not one (the field keeps its default), a wall whose vertex is not one of its sector
// (the wall is kept as read: its numbers must be checked before use). Only a text that
// is not a LEV file at all ends the read early. No faults: the same level as ReadLevel.
struct LevRead {
  LevLevel level;
  std::vector<LevFault> faults;
};
LevRead ReadLevelLeniently(std::string_view text);

}  // namespace level
