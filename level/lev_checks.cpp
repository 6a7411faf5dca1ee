// The checks of a LEV's geometry. Sectors are named by their place in the file from 0,
// which is what ADJOIN and WALK count, walls by their place in their sector from 0,
// which is what MIRROR counts.
#include <string>

#include "level/level_checks.h"
#include "level/level_text.h"
#include "level/sector_loops.h"

namespace level {
namespace {

// The sector flag of a door: the game opens its ceiling when the player nudges it.
constexpr uint32_t kDoorFlag = 2;

std::string WallName(size_t sector, size_t wall) {
  return "sector " + std::to_string(sector) + " wall " + std::to_string(wall);
}

// "0 to 4", or "none" for an empty range.
std::string RangeText(size_t count) {
  return count ? "0 to " + std::to_string(count - 1) : "none";
}

bool InRange(int value, size_t count) {
  return value >= 0 && static_cast<size_t>(value) < count;
}

bool SamePoint(const LevVertex& a, const LevVertex& b) {
  return a.x == b.x && a.z == b.z;
}

bool VertexNumbersValid(const LevSector& s, const LevWall& w) {
  return InRange(w.left, s.vertices.size()) && InRange(w.right, s.vertices.size());
}

bool MovedByInf(const CheckedLevel& level, const LevSector& s) {
  if (!level.inf || s.name.empty()) return false;
  for (const InfItem& item : level.inf->items)
    if (item.kind == kInfSector && SameSectorName(item.name, s.name))
      for (const InfClass& c : item.classes)
        if (c.kind == "elevator") return true;
  return false;
}

}  // namespace

void CheckTextureIndices(const CheckedLevel& level, CheckOut& out) {
  if (!level.lev) return;
  const size_t textures = level.lev->textures.size();
  const std::string& file = level.levFile.shown;
  auto check = [&](int value, int line, const std::string& where, const char* field) {
    if (!InRange(value, textures))
      out.Add(file, line,
              where + ": " + field + " " + std::to_string(value) + " is not one of the " +
                  std::to_string(textures) + " textures (" + RangeText(textures) + ")");
  };
  for (size_t i = 0; i < level.lev->sectors.size(); ++i) {
    const LevSector& s = level.lev->sectors[i];
    const std::string sector = "sector " + std::to_string(i);
    check(s.floorTexture, s.line, sector, "FLOOR TEXTURE");
    check(s.ceilingTexture, s.line, sector, "CEILING TEXTURE");
    for (size_t j = 0; j < s.walls.size(); ++j) {
      const LevWall& w = s.walls[j];
      const std::string wall = WallName(i, j);
      check(w.middle, w.line, wall, "MID");
      check(w.top, w.line, wall, "TOP");
      check(w.bottom, w.line, wall, "BOT");
      if (w.sign != -1) check(w.sign, w.line, wall, "SIGN");
    }
  }
}

void CheckAdjoinRange(const CheckedLevel& level, CheckOut& out) {
  if (!level.lev) return;
  const std::vector<LevSector>& sectors = level.lev->sectors;
  const std::string& file = level.levFile.shown;
  for (size_t i = 0; i < sectors.size(); ++i)
    for (size_t j = 0; j < sectors[i].walls.size(); ++j) {
      const LevWall& w = sectors[i].walls[j];
      const std::string wall = WallName(i, j);
      for (auto [field, value] : {std::pair{"ADJOIN", w.adjoin}, std::pair{"WALK", w.walk}})
        if (value != -1 && !InRange(value, sectors.size()))
          out.Add(file, w.line,
                  wall + ": " + field + " " + std::to_string(value) + " is not a sector (" +
                      RangeText(sectors.size()) + ")");
      if (!InRange(w.adjoin, sectors.size())) continue;
      const size_t walls = sectors[static_cast<size_t>(w.adjoin)].walls.size();
      if (!InRange(w.mirror, walls))
        out.Add(file, w.line,
                wall + ": MIRROR " + std::to_string(w.mirror) + " is not a wall of sector " +
                    std::to_string(w.adjoin) + " (" + RangeText(walls) + ")");
    }
}

void CheckAdjoinMirror(const CheckedLevel& level, CheckOut& out) {
  if (!level.lev) return;
  const std::vector<LevSector>& sectors = level.lev->sectors;
  const std::string& file = level.levFile.shown;
  for (size_t i = 0; i < sectors.size(); ++i)
    for (size_t j = 0; j < sectors[i].walls.size(); ++j) {
      const LevSector& a = sectors[i];
      const LevWall& w = a.walls[j];
      if (!InRange(w.adjoin, sectors.size())) continue;
      const size_t bi = static_cast<size_t>(w.adjoin);
      const LevSector& b = sectors[bi];
      if (!InRange(w.mirror, b.walls.size())) continue;
      const size_t bj = static_cast<size_t>(w.mirror);
      const LevWall& m = b.walls[bj];
      const std::string pair = WallName(i, j) + " adjoins " + WallName(bi, bj);
      if (m.adjoin != static_cast<int>(i) || m.mirror != static_cast<int>(j)) {
        out.Add(file, w.line,
                pair + ", which " +
                    (m.adjoin == -1 ? std::string("adjoins nothing")
                                    : "adjoins sector " + std::to_string(m.adjoin) + " wall " +
                                          std::to_string(m.mirror)));
        continue;
      }
      // A pair that adjoins both ways is looked at once, from its first wall.
      if (bi < i || (bi == i && bj < j)) continue;
      if (!VertexNumbersValid(a, w) || !VertexNumbersValid(b, m)) continue;
      const bool joined = SamePoint(a.vertices[static_cast<size_t>(w.left)],
                                    b.vertices[static_cast<size_t>(m.right)]) &&
                          SamePoint(a.vertices[static_cast<size_t>(w.right)],
                                    b.vertices[static_cast<size_t>(m.left)]);
      if (!joined)
        out.Add(file, w.line,
                pair + ", but the two do not join the same two vertices in opposite directions");
    }
}

void CheckSectorLoops(const CheckedLevel& level, CheckOut& out) {
  if (!level.lev) return;
  SectorLoopWalker walker;
  for (size_t i = 0; i < level.lev->sectors.size(); ++i) {
    const LevSector& s = level.lev->sectors[i];
    bool numbersValid = true;
    for (const LevWall& w : s.walls) numbersValid = numbersValid && VertexNumbersValid(s, w);
    // A wall's vertex numbers outside its sector are the reader's finding already.
    if (!numbersValid) continue;
    const SectorLoops& loops = walker.Walk(s);
    if (loops.closed) continue;
    const LevWall& open = s.walls[static_cast<size_t>(loops.openWall)];
    out.Add(level.levFile.shown, open.line,
            "sector " + std::to_string(i) + ": its walls do not close into loops: at vertex " +
                std::to_string(loops.openVertex) + ", the end of wall " +
                std::to_string(loops.openWall) + ", no other wall goes on");
  }
}

void CheckPalette(const CheckedLevel& level, CheckOut& out) {
  if (!level.lev) return;
  const LevHeader& h = level.lev->header;
  if (h.palette.empty()) {
    out.Add(level.levFile.shown, 0, "no PALETTE line: the level names no palette");
    return;
  }
  if (!level.files->Find(h.palette))
    out.Add(level.levFile.shown, h.paletteLine,
            "PALETTE " + Quoted(h.palette) +
                " is in none of the archives (give the game's archive with --with)");
}

void CheckFloorBelowCeiling(const CheckedLevel& level, CheckOut& out) {
  if (!level.lev) return;
  for (size_t i = 0; i < level.lev->sectors.size(); ++i) {
    const LevSector& s = level.lev->sectors[i];
    if (s.floorAltitude < s.ceilingAltitude)
      out.Add(level.levFile.shown, s.line,
              "sector " + std::to_string(i) + ": the floor (" + FormatNumber(s.floorAltitude) +
                  ") is above the ceiling (" + FormatNumber(s.ceilingAltitude) +
                  "); altitudes grow downward");
  }
}

void CheckClosedSectors(const CheckedLevel& level, CheckOut& out) {
  if (!level.lev) return;
  for (size_t i = 0; i < level.lev->sectors.size(); ++i) {
    const LevSector& s = level.lev->sectors[i];
    // A door, or a sector that an elevator moves, may rest closed.
    if (s.floorAltitude != s.ceilingAltitude || (s.flags & kDoorFlag) || MovedByInf(level, s))
      continue;
    out.Add(level.levFile.shown, s.line,
            "sector " + std::to_string(i) + ": the floor and the ceiling are both at " +
                FormatNumber(s.floorAltitude) + ", and nothing opens it");
  }
}

}  // namespace level
