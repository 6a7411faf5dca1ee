// The checks of a level's objects file, alone and against the LEV's sectors.
#include <optional>
#include <string>

#include "level/level_checks.h"
#include "level/level_text.h"
#include "level/sector_loops.h"

namespace level {
namespace {

// The table that an object's DATA indexes, by its class; nothing for the classes that
// index none (SPIRIT, SAFE).
std::optional<ObjectTableKind> TableOf(const LevelObject& o) {
  if (o.className == "SPRITE") return kSpriteTable;
  if (o.className == "FRAME") return kFrameTable;
  if (o.className == "3D") return kPodTable;
  if (o.className == "SOUND") return kSoundTable;
  return std::nullopt;
}

// Altitudes grow downward: an object stands between a sector's floor and ceiling when
// its height lies from the ceiling's altitude down to the floor's, both included.
bool BetweenFloorAndCeiling(const LevSector& sector, double y) {
  return y >= sector.ceilingAltitude && y <= sector.floorAltitude;
}

bool IsPlayer(const LevelObject& o) {
  if (o.className != "SPIRIT") return false;
  for (const ObjectLogic& logic : o.logics)
    if (logic.value == "PLAYER") return true;
  return false;
}

std::string Place(const LevelObject& o) {
  return "X " + FormatNumber(o.x) + ", Z " + FormatNumber(o.z);
}

// The first sector holding the object's place in the plane, and the first of those
// whose floor and ceiling it stands between; -1 for none.
struct SectorsAt {
  int holding = -1;
  int between = -1;
};

SectorsAt FindSectors(const LevLevel& lev, const LevelObject& o) {
  SectorsAt at;
  for (size_t i = 0; i < lev.sectors.size() && at.between < 0; ++i) {
    if (!SectorContains(lev.sectors[i], o.x, o.z)) continue;
    if (at.holding < 0) at.holding = static_cast<int>(i);
    if (BetweenFloorAndCeiling(lev.sectors[i], o.y)) at.between = static_cast<int>(i);
  }
  return at;
}

}  // namespace

void CheckObjectData(const CheckedLevel& level, CheckOut& out) {
  if (!level.objects) return;
  for (const LevelObject& o : level.objects->objects) {
    const std::optional<ObjectTableKind> kind = TableOf(o);
    if (!kind) continue;
    const size_t files = level.objects->tables[*kind].files.size();
    if (o.data < 0 || static_cast<size_t>(o.data) >= files)
      out.Add(level.objectsFile.shown, o.line,
              o.className + " DATA " + std::to_string(o.data) + " is not one of the " +
                  std::to_string(files) + " files of " + std::string(kObjectTables[*kind].count) +
                  (files ? " (0 to " + std::to_string(files - 1) + ")" : ""));
  }
}

void CheckObjectFiles(const CheckedLevel& level, CheckOut& out) {
  if (!level.objects) return;
  for (size_t k = 0; k < kObjectTables.size(); ++k)
    for (const ObjectTableEntry& e : level.objects->tables[k].files)
      if (!level.files->Find(e.name))
        out.Add(level.objectsFile.shown, e.line,
                std::string(kObjectTables[k].entry) + ": " + Quoted(e.name) +
                    " is in none of the archives (give the game's archives with --with)");
}

void CheckPlayerMissing(const CheckedLevel& level, CheckOut& out) {
  if (!level.objects) return;
  for (const LevelObject& o : level.objects->objects)
    if (IsPlayer(o)) return;
  out.Add(level.objectsFile.shown, level.objects->objectsLine,
          "no SPIRIT with LOGIC: PLAYER: the level has no player to start");
}

void CheckPlayerTwice(const CheckedLevel& level, CheckOut& out) {
  if (!level.objects) return;
  int first = 0;
  for (const LevelObject& o : level.objects->objects) {
    if (!IsPlayer(o)) continue;
    if (!first) {
      first = o.line;
      continue;
    }
    out.Add(
        level.objectsFile.shown, o.line,
        "a second SPIRIT with LOGIC: PLAYER (the first is on line " + std::to_string(first) + ")");
  }
}

void CheckPlayerPlace(const CheckedLevel& level, CheckOut& out) {
  if (!level.objects || !level.lev) return;
  for (const LevelObject& o : level.objects->objects) {
    if (!IsPlayer(o)) continue;
    const SectorsAt at = FindSectors(*level.lev, o);
    if (at.holding < 0) {
      out.Add(level.objectsFile.shown, o.line,
              "the player at " + Place(o) + " is in no sector: the game crashes at the start");
    } else if (at.between < 0) {
      const LevSector& s = level.lev->sectors[static_cast<size_t>(at.holding)];
      out.Add(level.objectsFile.shown, o.line,
              "the player's Y " + FormatNumber(o.y) + " is not between the ceiling (" +
                  FormatNumber(s.ceilingAltitude) + ") and the floor (" +
                  FormatNumber(s.floorAltitude) + ") of sector " + std::to_string(at.holding) +
                  ": the game crashes at the start");
    }
  }
}

void CheckObjectsInside(const CheckedLevel& level, CheckOut& out) {
  if (!level.objects || !level.lev) return;
  for (const LevelObject& o : level.objects->objects)
    if (!IsPlayer(o) && FindSectors(*level.lev, o).holding < 0)
      out.Add(level.objectsFile.shown, o.line,
              o.className + " at " + Place(o) + " is in no sector");
}

void CheckObjectDiff(const CheckedLevel& level, CheckOut& out) {
  if (!level.objects) return;
  for (const LevelObject& o : level.objects->objects)
    if (o.diff < -3 || o.diff > 3)
      out.Add(level.objectsFile.shown, o.line,
              "DIFF " + std::to_string(o.diff) + " is not one of -3 to 3");
}

}  // namespace level
