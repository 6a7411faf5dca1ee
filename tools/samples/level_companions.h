// The files that a level converted by gorvex lacks, generated for the benchmarks: an
// objects file with the player and one enemy in every sector whose vertices' centre
// lies inside it, each on its sector's floor, an empty scripts file and an empty goals
// file. The LEV's sectors have no names, so no script could address them.
#pragma once

#include <string>

#include "level/lev_records.h"

namespace samples {

struct LevelCompanions {
  std::string objects, scripts, goals;  // the texts of NAME.O, NAME.INF, NAME.GOL
};

LevelCompanions MakeLevelCompanions(const level::LevLevel& lev, const std::string& name);

}  // namespace samples
