#include "wadlevel/mission_objects.h"

#include <algorithm>

#include "wadlevel/mission_error.h"

namespace wadlevel {
namespace {

std::string Where(const wad::MapThing& t) {
  return "(" + std::to_string(t.x) + ", " + std::to_string(t.y) + ")";
}

// "easy and hard", "medium".
std::string SkillNames(int16_t flags) {
  std::string names;
  for (auto [flag, name] : {std::pair{kThingEasy, "easy"}, std::pair{kThingMedium, "medium"},
                            std::pair{kThingHard, "hard"}})
    if (flags & flag) names += (names.empty() ? "" : " and ") + std::string(name);
  return names;
}

// The index of file in the table, added at its end the first time.
int32_t TableIndex(level::ObjectTable& table, const std::string& file) {
  auto it = std::find_if(table.files.begin(), table.files.end(),
                         [&](const level::ObjectTableEntry& e) { return e.name == file; });
  if (it != table.files.end()) return static_cast<int32_t>(it - table.files.begin());
  table.files.push_back({file, 0});
  return static_cast<int32_t>(table.files.size()) - 1;
}

level::LevelObject PlacedAt(const std::string& className, const wad::MapThing& t, double floor) {
  level::LevelObject o;
  o.className = className;
  o.x = t.x / 8.0;
  o.z = t.y / 8.0;
  o.y = floor;
  o.yaw = YawOf(t.angle);
  return o;
}

}  // namespace

level::ObjectFile ConvertThings(const MapData& map, const MissionGeometry& geometry,
                                const ThingTable& table, const std::string& levelName,
                                const std::string& mapName, MissionTally& tally) {
  level::ObjectFile file;
  file.levelName = levelName;
  const SectorFinder finder(geometry);
  auto floorUnder = [&](const wad::MapThing& t) -> std::optional<double> {
    std::optional<int> s = finder.At(t.x / 8.0, t.y / 8.0);
    if (!s) return std::nullopt;
    return geometry.sectors[static_cast<size_t>(*s)].floorAltitude;
  };

  int start = -1;
  for (size_t i = 0; i < map.things.size(); ++i)
    if (map.things[i].type == kPlayerOneStart) start = static_cast<int>(i);
  if (start < 0) throw MissionError(mapName + " has no player 1 start");
  const wad::MapThing& player = map.things[static_cast<size_t>(start)];
  const std::optional<double> playerFloor = floorUnder(player);
  if (!playerFloor)
    throw MissionError(mapName + "'s player 1 start " + Where(player) + " lies in no sector");
  level::LevelObject spirit = PlacedAt("SPIRIT", player, *playerFloor);
  spirit.logics.push_back({"PLAYER", 0});
  spirit.eye = true;
  file.objects.push_back(spirit);
  file.objects.push_back(PlacedAt("SAFE", player, *playerFloor));

  for (size_t i = 0; i < map.things.size(); ++i) {
    const wad::MapThing& t = map.things[i];
    const std::string about = "thing " + std::to_string(i) + ": type " + std::to_string(t.type) +
                              " at " + Where(t) + ": ";
    auto leaveOut = [&](const std::string& kind) {
      tally.Count(Outcome::kLeftOut, kind);
      tally.Detail(about + "left out (" + kind + ")");
    };
    if (t.type == kPlayerOneStart) {
      if (static_cast<int>(i) == start)
        tally.Detail(about + "the player and the restart point");
      else
        leaveOut("player 1 start before the last");
      continue;
    }
    const ThingMapping* mapping = table.Find(t.type);
    if (!mapping) {
      leaveOut("thing type " + std::to_string(t.type));
      continue;
    }
    const std::optional<Difficulty> diff = DifficultyOf(t.flags);
    if (!diff) {
      leaveOut(t.flags & kThingMultiplayer ? "multiplayer-only thing" : "thing of no skill");
      continue;
    }
    const std::optional<double> floor = floorUnder(t);
    if (!floor) {
      leaveOut("thing in no sector");
      continue;
    }
    const bool sprite = mapping->objectClass == ObjectClass::kSprite;
    level::LevelObject o = PlacedAt(sprite ? "SPRITE" : "FRAME", t, *floor);
    o.data =
        TableIndex(file.tables[sprite ? level::kSpriteTable : level::kFrameTable], mapping->file);
    o.diff = diff->diff;
    o.logics.push_back({mapping->logic, 0});
    file.objects.push_back(std::move(o));
    std::string line = about + mapping->logic + " " + (sprite ? "SPRITE " : "FRAME ") +
                       mapping->file + " DIFF " + std::to_string(diff->diff);
    if (diff->approximate) {
      const std::string kind =
          "thing of skills " + SkillNames(t.flags) + " as DIFF " + std::to_string(diff->diff);
      tally.Count(Outcome::kApproximated, kind);
      line += " (approximated: " + kind + ")";
    }
    tally.Detail(line);
  }
  return file;
}

std::map<std::string, int> ObjectsByLogic(const level::ObjectFile& file) {
  std::map<std::string, int> counts;
  for (const level::LevelObject& o : file.objects)
    ++counts[o.logics.empty() ? o.className : o.logics.front().value];
  return counts;
}

}  // namespace wadlevel
