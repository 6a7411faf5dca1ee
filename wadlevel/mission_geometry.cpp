#include "wadlevel/mission_geometry.h"

#include <algorithm>
#include <limits>
#include <map>

#include "level/sector_loops.h"
#include "wadlevel/doom_specials.h"

namespace wadlevel {
namespace {

// How far the sector `complete` lies beyond the map's largest X, and its side, in level
// units.
constexpr double kCompleteGap = 64, kCompleteSide = 8, kCompleteHeight = 8;

// A texture list of BM files, each once, in the order first asked for.
class BmList {
 public:
  explicit BmList(const TextureResult& textures) : textures_(textures) {}
  int Index(SurfaceKind kind, std::string_view doomName) {
    if (doomName.empty() || doomName == "-") return 0;
    std::string file = textures_.BmName(kind, doomName);
    if (file.empty()) file = std::string(kMissingBmName);
    auto [it, fresh] = index_.emplace(file, static_cast<int>(list_.size()));
    if (fresh) list_.push_back({file, 0});
    return it->second;
  }
  std::vector<level::LevTexture> Take() { return std::move(list_); }

 private:
  const TextureResult& textures_;
  std::map<std::string, int> index_;
  std::vector<level::LevTexture> list_;
};

}  // namespace

MissionGeometry ConvertGeometry(levelconv::MapLumps& lumps) {
  MissionGeometry g;
  levelconv::MapConversion conversion(lumps, true);
  conversion.BuildLists();
  g.converted = conversion.SectorCount();
  g.sectors.resize(static_cast<size_t>(g.converted));
  g.origins.resize(static_cast<size_t>(g.converted));
  g.frontWall.assign(static_cast<size_t>(lumps.linedefs.Count()), -1);
  for (int s = 0; s < g.converted; ++s) {
    std::vector<levelconv::WallOrigin>& origins = g.origins[static_cast<size_t>(s)];
    conversion.AssembleSector(s, g.sectors[static_cast<size_t>(s)], &origins);
    for (size_t w = 0; w < origins.size(); ++w)
      if (!origins[w].left)
        g.frontWall[static_cast<size_t>(origins[w].linedef)] = static_cast<int>(w);
  }
  g.textures = levelconv::LevTextures(conversion.Textures());
  return g;
}

level::LevHeader MissionHeader(const std::string& name, const SkyParallax& parallax) {
  level::LevHeader h;
  h.comment = "This file has been created by wadlevel";
  h.levelName = name;
  h.palette = name + ".PAL";
  h.music = "AVENGE.GMD";
  h.parallaxX = parallax.x;
  h.parallaxZ = parallax.z;
  return h;
}

void NameTextures(MissionGeometry& g, const MapData& map, const TextureResult& textures) {
  BmList list(textures);
  for (int s = 0; s < g.converted; ++s) {
    level::LevSector& sector = g.sectors[static_cast<size_t>(s)];
    const wad::MapSector& record = map.sectors[static_cast<size_t>(s)];
    sector.floorTexture = list.Index(SurfaceKind::kFlat, record.floorTexture);
    sector.ceilingTexture = list.Index(SurfaceKind::kFlat, record.ceilingTexture);
    const std::vector<levelconv::WallOrigin>& origins = g.origins[static_cast<size_t>(s)];
    for (size_t w = 0; w < sector.walls.size(); ++w) {
      const wad::MapLinedef& line = map.linedefs[static_cast<size_t>(origins[w].linedef)];
      const wad::MapSidedef& side =
          map.sidedefs[static_cast<size_t>(origins[w].left ? line.left : line.right)];
      level::LevWall& wall = sector.walls[w];
      wall.middle = list.Index(SurfaceKind::kWall, side.middle);
      wall.top = list.Index(SurfaceKind::kWall, side.upper);
      wall.bottom = list.Index(SurfaceKind::kWall, side.lower);
    }
  }
  g.textures = list.Take();
  // A level of no textures at all still needs the one that index 0 names.
  if (g.textures.empty()) g.textures.push_back({std::string(kMissingBmName), 0});
}

void AddSectorTypeFlags(MissionGeometry& g, const MapData& map, MissionTally& tally) {
  for (int s = 0; s < g.converted; ++s) {
    const int16_t type = map.sectors[static_cast<size_t>(s)].special;
    if (type == 0) continue;
    const SectorTypeFlags flags = SectorTypeAsFlags(type);
    if (flags.converted)
      g.sectors[static_cast<size_t>(s)].flags |= flags.flags;
    else
      tally.Count(Outcome::kLeftOut, "sector type " + std::to_string(type) + " (" +
                                         std::string(SectorTypeName(type)) + ")");
  }
}

void ShutInvertedSectors(MissionGeometry& g, MissionTally& tally) {
  for (int s = 0; s < g.converted; ++s) {
    level::LevSector& sector = g.sectors[static_cast<size_t>(s)];
    // Altitudes grow downward: a floor above the ceiling has the smaller altitude.
    if (sector.floorAltitude >= sector.ceilingAltitude) continue;
    sector.ceilingAltitude = sector.floorAltitude;
    tally.Count(Outcome::kApproximated, "sector whose ceiling lay below its floor, shut");
    tally.Detail("sector " + std::to_string(s) +
                 ": its ceiling below its floor, shut at the floor");
  }
}

int AddCompleteSector(MissionGeometry& g) {
  double maxX = 0, minZ = 0;
  bool any = false;
  for (int s = 0; s < g.converted; ++s)
    for (const level::LevVertex& v : g.sectors[static_cast<size_t>(s)].vertices) {
      maxX = any ? std::max(maxX, v.x) : v.x;
      minZ = any ? std::min(minZ, v.z) : v.z;
      any = true;
    }
  level::LevSector sector;
  sector.number = static_cast<int>(g.sectors.size());
  sector.name = kCompleteSector;
  sector.floorTail = sector.ceilingTail = 2;
  sector.floorAltitude = kCompleteFloor;
  sector.ceilingAltitude = kCompleteFloor - kCompleteHeight;
  const double x = maxX + kCompleteGap, z = minZ;
  sector.vertices = {{x, z},
                     {x + kCompleteSide, z},
                     {x + kCompleteSide, z + kCompleteSide},
                     {x, z + kCompleteSide}};
  for (int i = 0; i < 4; ++i) {
    level::LevWall& wall = sector.walls.emplace_back();
    wall.left = i;
    wall.right = (i + 1) % 4;
    wall.thirdFlags = 2;  // impassable, as DOOM's one-sided lines are converted
  }
  g.sectors.push_back(std::move(sector));
  return g.sectors.back().number;
}

SectorFinder::SectorFinder(const MissionGeometry& g) : geometry_(g) {
  for (int s = 0; s < g.converted; ++s) {
    const std::vector<level::LevVertex>& v = g.sectors[static_cast<size_t>(s)].vertices;
    Bounds b{1, 0, 1, 0};  // holds nothing
    for (size_t i = 0; i < v.size(); ++i) {
      b.minX = i ? std::min(b.minX, v[i].x) : v[i].x;
      b.maxX = i ? std::max(b.maxX, v[i].x) : v[i].x;
      b.minZ = i ? std::min(b.minZ, v[i].z) : v[i].z;
      b.maxZ = i ? std::max(b.maxZ, v[i].z) : v[i].z;
    }
    bounds_.push_back(b);
  }
}

std::optional<int> SectorFinder::At(double x, double z) const {
  for (size_t s = 0; s < bounds_.size(); ++s) {
    const Bounds& b = bounds_[s];
    if (x < b.minX || x > b.maxX || z < b.minZ || z > b.maxZ) continue;
    if (level::SectorContains(geometry_.sectors[s], x, z)) return static_cast<int>(s);
  }
  return std::nullopt;
}

}  // namespace wadlevel
