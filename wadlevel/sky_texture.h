// The sky of a DOOM map. The flat F_SKY1 only marks a sky ceiling; DOOM draws the wall
// texture SKY1 to SKY4 there, by the map's name: DOOM 2's MAP01 to MAP11 SKY1, MAP12 to
// MAP20 SKY2, MAP21 on SKY3; DOOM's episode n of 1 to 4 (EnMm) SKYn.
#pragma once

#include <string>
#include <string_view>

namespace wadlevel {

inline constexpr std::string_view kSkyFlat = "F_SKY1";

// The sky texture of the map of that name (any case); SKY1 for a name of neither form.
std::string SkyTextureName(std::string_view mapName);

// DOOM draws 1024 columns of the sky texture in one full turn, whatever its width (a
// 256-wide sky four times round), and the LEV's PARALLAX is the columns of one turn.
// The vertical value stays the converter's: DOOM does not look up or down.
struct SkyParallax {
  double x = 1024.0, z = 1024.0;
};

}  // namespace wadlevel
