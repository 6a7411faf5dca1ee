#include "tools/samples/level_companions.h"

#include "level/gol_file.h"
#include "level/inf_file.h"
#include "level/o_file.h"
#include "level/sector_loops.h"

namespace samples {

LevelCompanions MakeLevelCompanions(const level::LevLevel& lev, const std::string& name) {
  level::ObjectFile objects;
  objects.levelName = name;
  objects.tables[level::kSpriteTable].files.push_back({"STORMFIN.WAX", 0});
  for (const level::LevSector& s : lev.sectors) {
    if (s.vertices.empty()) continue;
    double x = 0, z = 0;
    for (const level::LevVertex& v : s.vertices) {
      x += v.x;
      z += v.z;
    }
    x /= static_cast<double>(s.vertices.size());
    z /= static_cast<double>(s.vertices.size());
    if (!level::SectorContains(s, x, z)) continue;
    level::LevelObject o;
    o.x = x;
    o.y = s.floorAltitude;
    o.z = z;
    if (objects.objects.empty()) {
      o.className = "SPIRIT";
      o.logics.push_back({"PLAYER", 0});
      o.eye = true;
      objects.objects.push_back(o);
      o.logics.clear();
      o.eye = false;
      o.className = "SAFE";
      objects.objects.push_back(o);
    }
    o.className = "SPRITE";
    o.logics.push_back({"STORM1", 0});
    objects.objects.push_back(o);
  }
  level::InfFile scripts;
  scripts.levelName = name;
  return {level::WriteObjectFile(objects), level::WriteInfFile(scripts),
          level::WriteGoalFile(level::GoalFile{})};
}

}  // namespace samples
