#include "levelconv/geometry.h"

#include <utility>

#include "level/sector_loops.h"

namespace levelconv {
namespace {

constexpr std::string_view kSkyFlat = "F_SKY1";
constexpr int16_t kDoorSpecial = 1;
constexpr uint32_t kSkyFlags = 9;
constexpr uint32_t kDoorFlag = 2;
constexpr int16_t kDoorDrop = 64;

// DF altitudes and vertical wall offsets run opposite to DOOM's, so a floor at height 64 gets
// altitude -64.
int16_t Negate(int16_t v) {
  return static_cast<int16_t>(-v);
}

// A side's sector, or -1 when its index is not a sector of the map.
int FacedSector(const wad::MapSidedef& sidedef, int sectorCount) {
  return sidedef.sector >= 0 && sidedef.sector < sectorCount ? sidedef.sector : -1;
}

SectorSide SideOf(int j, bool left, const wad::MapLinedef& linedef,
                  const wad::MapSidedef& sidedef) {
  SectorSide side;
  side.linedef = j;
  side.left = left;
  side.start = linedef.start;
  side.end = linedef.end;
  side.flags = static_cast<uint16_t>(linedef.flags);
  side.special = linedef.special;
  side.xOffset = sidedef.xOffset;
  side.yOffset = sidedef.yOffset;
  side.upper = sidedef.upper;
  side.middle = sidedef.middle;
  side.lower = sidedef.lower;
  return side;
}

double Units(int16_t v) {
  return v / 8.0;
}

}  // namespace

MapConversion::MapConversion(MapLumps& lumps, bool keepTextures)
    : lumps_(lumps), keepTextures_(keepTextures) {}

// Every linedef once, in order, with its sidedefs: the sector each side faces, and the
// sides of every sector in linedef order (a counting sort keeps that order). The later
// steps take what they need of the two records from these lists.
void MapConversion::ListSectorSides(int sectorCount) {
  int linedefCount = lumps_.linedefs.Count();
  sideWallTable_.assign(static_cast<size_t>(linedefCount), SideWallEntry{});
  std::vector<int> count(static_cast<size_t>(sectorCount) + 1, 0);
  std::vector<SectorSide> inLinedefOrder;
  inLinedefOrder.reserve(2 * static_cast<size_t>(linedefCount));
  for (int j = 0; j < linedefCount; ++j) {
    wad::MapLinedef linedef = lumps_.Linedef(j);
    SideWallEntry& entry = sideWallTable_[static_cast<size_t>(j)];
    if (linedef.right != -1) {
      wad::MapSidedef right = lumps_.Sidedef(linedef.right);
      entry.rightSector = FacedSector(right, sectorCount);
      if (entry.rightSector >= 0) inLinedefOrder.push_back(SideOf(j, false, linedef, right));
    }
    if (linedef.left != -1) {
      wad::MapSidedef left = lumps_.Sidedef(linedef.left);
      entry.leftSector = FacedSector(left, sectorCount);
      if (entry.leftSector >= 0) inLinedefOrder.push_back(SideOf(j, true, linedef, left));
    }
    if (entry.rightSector >= 0) ++count[static_cast<size_t>(entry.rightSector) + 1];
    if (entry.leftSector >= 0) ++count[static_cast<size_t>(entry.leftSector) + 1];
  }
  for (size_t s = 1; s < count.size(); ++s) count[s] += count[s - 1];
  SectorSides& lists = sectorSides_;
  lists.start = count;
  // Each side's place in its sector's run; the sides are then moved there in place,
  // following the cycles of that permutation: a second array of them cost a page
  // fault for every 4 KiB of it, a fifth of a conversion's time on MAP12.
  std::vector<int> place(inLinedefOrder.size());
  for (size_t i = 0; i < inLinedefOrder.size(); ++i) {
    const SectorSide& side = inLinedefOrder[i];
    const SideWallEntry& entry = sideWallTable_[static_cast<size_t>(side.linedef)];
    const int sector = side.left ? entry.leftSector : entry.rightSector;
    place[i] = count[static_cast<size_t>(sector)]++;
  }
  for (size_t i = 0; i < place.size(); ++i)
    while (place[i] != static_cast<int>(i)) {
      const auto to = static_cast<size_t>(place[i]);
      std::swap(inLinedefOrder[i], inLinedefOrder[to]);
      std::swap(place[i], place[to]);
    }
  lists.sides = std::move(inLinedefOrder);
}

void MapConversion::BuildLists(const ProgressCallback& progress) {
  auto say = [&](Progress step, int sector) {
    if (progress) progress(step, sector);
  };
  say(Progress::kListStart, 0);
  textureList_ = TextureList{};
  textureList_.keepTextures = keepTextures_;
  int sectorCount = lumps_.sectors.Count();
  for (int s = 0; s < sectorCount; ++s) {
    wad::MapSector sector = lumps_.Sector(s);
    AddTexture(textureList_, sector.floorTexture);
    AddTexture(textureList_, sector.ceilingTexture);
  }
  ListSectorSides(sectorCount);
  const SectorSides& lists = sectorSides_;
  for (int s = 0; s < sectorCount; ++s) {
    say(Progress::kListSector, s);
    int k = 0;
    for (int i = lists.start[static_cast<size_t>(s)]; i < lists.start[static_cast<size_t>(s) + 1];
         ++i) {
      const SectorSide& side = lists.sides[static_cast<size_t>(i)];
      SideWallEntry& entry = sideWallTable_[static_cast<size_t>(side.linedef)];
      (side.left ? entry.leftWall : entry.rightWall) = k++;
      AddTexture(textureList_, side.upper);
      AddTexture(textureList_, side.middle);
      AddTexture(textureList_, side.lower);
    }
  }
  say(Progress::kListEnd, sectorCount);
}

void MapConversion::AssembleSector(int s, level::LevSector& b, std::vector<WallOrigin>* origins) {
  // Every field anew, the lists keeping their room from sector to sector.
  std::vector<level::LevVertex> vertices = std::move(b.vertices);
  std::vector<level::LevWall> walls = std::move(b.walls);
  b = level::LevSector{};
  b.vertices = std::move(vertices);
  b.walls = std::move(walls);
  b.vertices.clear();
  b.walls.clear();
  corners_.clear();
  lookup_.Clear();
  if (origins) origins->clear();
  b.number = s;
  wad::MapSector sector = lumps_.Sector(s);
  b.ambient = static_cast<uint8_t>(static_cast<uint16_t>(sector.light) >> 3);
  b.floorTexture = TextureIndex(textureList_, sector.floorTexture);
  b.ceilingTexture = TextureIndex(textureList_, sector.ceilingTexture);
  // gorvex's floor and ceiling lines end with offsets 0.00 0.00 and the number 2.
  b.floorTail = b.ceilingTail = 2;
  b.floorAltitude = Units(Negate(sector.floorHeight));
  int16_t ceiling = Negate(sector.ceilingHeight);
  b.flags = sector.ceilingTexture == kSkyFlat ? kSkyFlags : 0;

  const SectorSides& lists = sectorSides_;
  for (int i = lists.start[static_cast<size_t>(s)]; i < lists.start[static_cast<size_t>(s) + 1];
       ++i) {
    const SectorSide& side = lists.sides[static_cast<size_t>(i)];
    const SideWallEntry& entry = sideWallTable_[static_cast<size_t>(side.linedef)];
    // Special type 1 is DOOM's manual door, whose sector lies on the linedef's left.
    if (side.left && side.special == kDoorSpecial && (b.flags & kDoorFlag) == 0) {
      b.flags |= kDoorFlag;
      ceiling = static_cast<int16_t>(ceiling - kDoorDrop);
    }
    int a = AddVertex(b, side.start);
    int c = AddVertex(b, side.end);
    int adjoin = side.left ? entry.rightSector : entry.leftSector;
    int mirror = adjoin < 0 ? -1 : side.left ? entry.rightWall : entry.leftWall;
    // A left side runs from the linedef's end to its start.
    if (side.left) {
      AddWall(b, c, a, side, adjoin, mirror);
    } else {
      AddWall(b, a, c, side, adjoin, mirror);
    }
    if (origins) origins->push_back({side.linedef, side.left});
  }
  b.ceilingAltitude = Units(ceiling);
}

int MapConversion::AddVertex(level::LevSector& b, int vertexIndex) {
  wad::MapVertex v = lumps_.Vertex(vertexIndex);
  SectorVertex wanted{v.x, v.y};
  int found = lookup_.Find(corners_, wanted);
  if (found >= 0) return found;
  corners_.push_back(wanted);
  lookup_.Added(corners_);
  b.vertices.push_back({Units(v.x), Units(v.y)});
  return static_cast<int>(corners_.size()) - 1;
}

void MapConversion::AddWall(level::LevSector& b, int left, int right, const SectorSide& side,
                            int adjoin, int mirror) {
  // From a wall made once: a wall made anew clears its bytes with a string instruction
  // that costs as much as the rest of this.
  static const level::LevWall kNewWall;
  level::LevWall& w = b.walls.emplace_back(kNewWall);
  w.left = left;
  w.right = right;
  w.middle = TextureIndex(textureList_, side.middle);
  w.top = TextureIndex(textureList_, side.upper);
  w.bottom = TextureIndex(textureList_, side.lower);
  // All three textures of a wall have the sidedef's offsets, the y offset negated.
  w.middleOffsets = w.topOffsets =
      w.bottomOffsets = {Units(side.xOffset), Units(Negate(side.yOffset))};
  w.adjoin = w.walk = adjoin;
  w.mirror = mirror;
  // DOOM linedef flags: 1 impassable, 2 blocks monsters, 4 two-sided, 32 secret,
  // 128 never on the automap, 256 always on the automap.
  uint16_t flags = side.flags;
  if (flags & 1) w.thirdFlags |= 2;
  if (flags & 2) w.thirdFlags |= 4;
  if ((flags & 4) && side.middle != "-") w.firstFlags |= 1;
  if (flags & 32) w.firstFlags |= 16384;
  if (flags & 128) w.firstFlags |= 1024;
  if (flags & 256) w.firstFlags |= 2048;
}

std::optional<int> MapConversion::SectorAt(int16_t x, int16_t y) {
  level::LevSector sector;
  for (int s = 0; s < SectorCount(); ++s) {
    AssembleSector(s, sector);
    if (level::SectorContains(sector, Units(x), Units(y))) return s;
  }
  return std::nullopt;
}

void WriteMapLevel(MapConversion& conversion, const level::LevHeader& header, level::LevSink& sink,
                   const ProgressCallback& progress) {
  auto say = [&](Progress step, int sector) {
    if (progress) progress(step, sector);
  };
  conversion.BuildLists(progress);
  const int count = conversion.SectorCount();
  level::LevWriter writer(sink);
  writer.Begin(header, LevTextures(conversion.Textures()), count);
  say(Progress::kAssembleStart, 0);
  level::LevSector sector;
  for (int s = 0; s < count; ++s) {
    say(Progress::kAssembleSector, s);
    conversion.AssembleSector(s, sector);
    writer.Sector(sector);
  }
  say(Progress::kAssembleEnd, count);
  writer.End();
}

}  // namespace levelconv
