#include "levelconv/geometry.h"

#include "levelconv/wad_reading.h"

namespace levelconv {
namespace {

constexpr std::string_view kSkyFlat = "F_SKY1";
constexpr int16_t kDoorSpecial = 1;
constexpr uint32_t kSkyFlags = 9;
constexpr uint32_t kDoorFlag = 2;
constexpr int16_t kDoorDrop = 64;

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

// Every linedef once, in order, with its sidedefs: the sector each side faces, and the
// sides of every sector in linedef order (a counting sort keeps that order). The later
// steps take what they need of the two records from these lists.
void ListSectorSides(Gorvex& g, int sectorCount) {
  int linedefCount = g.linedefs.Count();
  g.sideWallTable.assign(static_cast<size_t>(linedefCount), SideWallEntry{});
  std::vector<int> count(static_cast<size_t>(sectorCount) + 1, 0);
  std::vector<SectorSide> inLinedefOrder;
  inLinedefOrder.reserve(2 * static_cast<size_t>(linedefCount));
  for (int j = 0; j < linedefCount; ++j) {
    wad::MapLinedef linedef = LinedefAt(g, j);
    SideWallEntry& entry = g.sideWallTable[static_cast<size_t>(j)];
    if (linedef.right != -1) {
      wad::MapSidedef right = SidedefAt(g, linedef.right);
      entry.rightSector = FacedSector(right, sectorCount);
      if (entry.rightSector >= 0) inLinedefOrder.push_back(SideOf(j, false, linedef, right));
    }
    if (linedef.left != -1) {
      wad::MapSidedef left = SidedefAt(g, linedef.left);
      entry.leftSector = FacedSector(left, sectorCount);
      if (entry.leftSector >= 0) inLinedefOrder.push_back(SideOf(j, true, linedef, left));
    }
    if (entry.rightSector >= 0) ++count[static_cast<size_t>(entry.rightSector) + 1];
    if (entry.leftSector >= 0) ++count[static_cast<size_t>(entry.leftSector) + 1];
  }
  for (size_t s = 1; s < count.size(); ++s) count[s] += count[s - 1];
  SectorSides& lists = g.sectorSides;
  lists.start = count;
  lists.sides.resize(inLinedefOrder.size());
  for (const SectorSide& side : inLinedefOrder) {
    const SideWallEntry& entry = g.sideWallTable[static_cast<size_t>(side.linedef)];
    int sector = side.left ? entry.leftSector : entry.rightSector;
    lists.sides[static_cast<size_t>(count[static_cast<size_t>(sector)]++)] = side;
  }
}

}  // namespace

void BuildLists(Gorvex& g) {
  g.console.Line(g.KeepTextures ? "Creating texture and wall lists..." : "Creating wall list...");
  g.textureList = TextureList{};
  g.textureList.keepTextures = g.KeepTextures;
  int sectorCount = g.sectors.Count();
  for (int s = 0; s < sectorCount; ++s) {
    wad::MapSector sector = SectorAt(g, s);
    AddTexture(g.textureList, sector.floorTexture);
    AddTexture(g.textureList, sector.ceilingTexture);
  }
  ListSectorSides(g, sectorCount);
  const SectorSides& lists = g.sectorSides;
  for (int s = 0; s < sectorCount; ++s) {
    g.console.SectorProgress(s);
    int k = 0;
    for (int i = lists.start[static_cast<size_t>(s)]; i < lists.start[static_cast<size_t>(s) + 1];
         ++i) {
      const SectorSide& side = lists.sides[static_cast<size_t>(i)];
      SideWallEntry& entry = g.sideWallTable[static_cast<size_t>(side.linedef)];
      (side.left ? entry.leftWall : entry.rightWall) = k++;
      AddTexture(g.textureList, side.upper);
      AddTexture(g.textureList, side.middle);
      AddTexture(g.textureList, side.lower);
    }
  }
  g.console.Put("\n");
}

void AssembleSector(Gorvex& g, int s) {
  SectorBuild& b = g.sectorBuild;
  b.vertices.clear();
  b.walls.clear();
  b.lookup.Clear();
  b.number = s;
  wad::MapSector sector = SectorAt(g, s);
  b.ambient = static_cast<uint8_t>(static_cast<uint16_t>(sector.light) >> 3);
  b.floorTexture = TextureIndex(g.textureList, sector.floorTexture);
  b.ceilingTexture = TextureIndex(g.textureList, sector.ceilingTexture);
  b.floorAltitude = Negate(sector.floorHeight);
  b.ceilingAltitude = Negate(sector.ceilingHeight);
  b.flags = sector.ceilingTexture == kSkyFlat ? kSkyFlags : 0;

  const SectorSides& lists = g.sectorSides;
  for (int i = lists.start[static_cast<size_t>(s)]; i < lists.start[static_cast<size_t>(s) + 1];
       ++i) {
    const SectorSide& side = lists.sides[static_cast<size_t>(i)];
    const SideWallEntry& entry = g.sideWallTable[static_cast<size_t>(side.linedef)];
    // Special type 1 is DOOM's manual door, whose sector lies on the linedef's left.
    if (side.left && side.special == kDoorSpecial && (b.flags & kDoorFlag) == 0) {
      b.flags |= kDoorFlag;
      b.ceilingAltitude = static_cast<int16_t>(b.ceilingAltitude - kDoorDrop);
    }
    int a = AddVertex(g, side.start);
    int c = AddVertex(g, side.end);
    int adjoin = side.left ? entry.rightSector : entry.leftSector;
    int mirror = adjoin < 0 ? -1 : side.left ? entry.rightWall : entry.leftWall;
    // A left side runs from the linedef's end to its start.
    if (side.left) {
      AddWall(g, c, a, side, adjoin, mirror);
    } else {
      AddWall(g, a, c, side, adjoin, mirror);
    }
  }
}

int AddVertex(Gorvex& g, int vertexIndex) {
  wad::MapVertex v = VertexAt(g, vertexIndex);
  SectorBuild& b = g.sectorBuild;
  SectorVertex wanted{v.x, v.y};
  int found = b.lookup.Find(b.vertices, wanted);
  if (found >= 0) return found;
  b.vertices.push_back(wanted);
  b.lookup.Added(b.vertices);
  return static_cast<int>(b.vertices.size()) - 1;
}

void AddWall(Gorvex& g, int left, int right, const SectorSide& side, int adjoin, int mirror) {
  WallRecord w;
  w.left = left;
  w.right = right;
  w.middle = TextureIndex(g.textureList, side.middle);
  w.top = TextureIndex(g.textureList, side.upper);
  w.bottom = TextureIndex(g.textureList, side.lower);
  w.xOffset = side.xOffset;
  w.yOffset = Negate(side.yOffset);
  w.adjoin = adjoin;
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
  g.sectorBuild.walls.push_back(w);
}

}  // namespace levelconv
