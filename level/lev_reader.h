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
// The lines and words are those of the shared reading of level texts (level_text.h):
// words are separated by any run of blanks, tabs or colons, so "LEFT:0", "LEFT: 0" and
// "LEFT :0" are the same; a line ends in LF or CR LF; '#' starts a comment that runs
// to the end of the line; empty lines are skipped everywhere. Keywords are compared
// exactly, and a number is what std::from_chars reads whole (a distance also in
// exponent form, within kLevMaxDistance), as the reader took them before the shared
// reading existed. Blanks, empty lines or lines other than comments before "LEV 2.1"
// are a warning. Lines and wall fields of
// other keywords are skipped. A count must match the lines that follow it, and a
// wall's vertex numbers must be vertices of its sector; every other fault of the text
// is a fault too, reported with its line number, and so is a last line of words
// without a line end, which is what a file cut short ends in. Memory grows with the
// text, never with the counts it claims.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "level/lev_records.h"
#include "level/level_text.h"

namespace level {

// A wall's vertex that is not one of its sector's, beside the faults of the shared
// reading (kCheckMagic, kCheckParse, kCheckNumber, kCheckCount).
inline constexpr std::string_view kCheckLevVertex = "lev.vertex";

// The largest distance the reader takes, in level units: far beyond any level, small
// enough that sums and differences of distances stay exact enough to draw.
constexpr double kLevMaxDistance = 1e6;

// Throws TextError for the first fault.
LevLevel ReadLevel(std::string_view text);

// Reads on past every fault it can step over, each collected in order: a count that its
// entries miss (the entries there are kept), a line that does not fit, a number that is
// not one (the field keeps its default), a wall whose vertex is not one of its sector
// (the wall is kept as read: its numbers must be checked before use). Only a text that
// is not a LEV file at all ends the read early. No faults: the same level as ReadLevel.
struct LevRead {
  LevLevel level;
  TextFaults faults;
};
LevRead ReadLevelLeniently(std::string_view text);

}  // namespace level
