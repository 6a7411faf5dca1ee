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

// The sector a sidedef faces, or -1 when its index is not a sector of the map.
int FacedSector(Gorvex& g, int sidedefIndex, int sectorCount) {
  int sector = SidedefAt(g, sidedefIndex).sector;
  return sector >= 0 && sector < sectorCount ? sector : -1;
}

bool IsLeft(int side) {
  return (side & 1) != 0;
}
int LinedefOf(int side) {
  return side >> 1;
}

// Every linedef once, in order: the sector each side faces, and the sides of every
// sector in linedef order (a counting sort keeps that order).
void ListSectorSides(Gorvex& g, int sectorCount) {
  int linedefCount = RecordCount(g.linedefs);
  g.sideWallTable.assign(static_cast<size_t>(linedefCount), SideWallEntry{});
  std::vector<int> count(static_cast<size_t>(sectorCount) + 1, 0);
  for (int j = 0; j < linedefCount; ++j) {
    MapLinedef linedef = LinedefAt(g, j);
    SideWallEntry& entry = g.sideWallTable[static_cast<size_t>(j)];
    if (linedef.right != -1) entry.rightSector = FacedSector(g, linedef.right, sectorCount);
    if (linedef.left != -1) entry.leftSector = FacedSector(g, linedef.left, sectorCount);
    if (entry.rightSector >= 0) ++count[static_cast<size_t>(entry.rightSector) + 1];
    if (entry.leftSector >= 0) ++count[static_cast<size_t>(entry.leftSector) + 1];
  }
  for (size_t s = 1; s < count.size(); ++s) count[s] += count[s - 1];
  SectorSides& lists = g.sectorSides;
  lists.start = count;
  lists.sides.assign(static_cast<size_t>(count.back()), 0);
  for (int j = 0; j < linedefCount; ++j) {
    const SideWallEntry& entry = g.sideWallTable[static_cast<size_t>(j)];
    if (entry.rightSector >= 0)
      lists.sides[static_cast<size_t>(count[entry.rightSector]++)] = 2 * j;
    if (entry.leftSector >= 0)
      lists.sides[static_cast<size_t>(count[entry.leftSector]++)] = 2 * j + 1;
  }
}

}  // namespace

void BuildLists(Gorvex& g) {
  g.console.Line(g.KeepTextures ? "Creating texture and wall lists..." : "Creating wall list...");
  g.textureList = TextureList{};
  g.textureList.keepTextures = g.KeepTextures;
  int sectorCount = RecordCount(g.sectors);
  for (int s = 0; s < sectorCount; ++s) {
    MapSector sector = SectorAt(g, s);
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
      int side = lists.sides[static_cast<size_t>(i)];
      SideWallEntry& entry = g.sideWallTable[static_cast<size_t>(LinedefOf(side))];
      (IsLeft(side) ? entry.leftWall : entry.rightWall) = k++;
      if (!g.KeepTextures) continue;
      MapLinedef linedef = LinedefAt(g, LinedefOf(side));
      MapSidedef sidedef = SidedefAt(g, IsLeft(side) ? linedef.left : linedef.right);
      AddTexture(g.textureList, sidedef.upper);
      AddTexture(g.textureList, sidedef.middle);
      AddTexture(g.textureList, sidedef.lower);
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
  MapSector sector = SectorAt(g, s);
  b.ambient = static_cast<uint8_t>(static_cast<uint16_t>(sector.light) >> 3);
  b.floorTexture = TextureIndex(g.textureList, sector.floorTexture);
  b.ceilingTexture = TextureIndex(g.textureList, sector.ceilingTexture);
  b.floorAltitude = Negate(sector.floorHeight);
  b.ceilingAltitude = Negate(sector.ceilingHeight);
  b.flags = sector.ceilingTexture == kSkyFlat ? kSkyFlags : 0;

  const SectorSides& lists = g.sectorSides;
  for (int i = lists.start[static_cast<size_t>(s)]; i < lists.start[static_cast<size_t>(s) + 1];
       ++i) {
    int side = lists.sides[static_cast<size_t>(i)];
    int j = LinedefOf(side);
    const SideWallEntry& entry = g.sideWallTable[static_cast<size_t>(j)];
    MapLinedef linedef = LinedefAt(g, j);
    bool left = IsLeft(side);
    // Special type 1 is DOOM's manual door, whose sector lies on the linedef's left.
    if (left && linedef.special == kDoorSpecial && (b.flags & kDoorFlag) == 0) {
      b.flags |= kDoorFlag;
      b.ceilingAltitude = static_cast<int16_t>(b.ceilingAltitude - kDoorDrop);
    }
    MapSidedef sidedef = SidedefAt(g, left ? linedef.left : linedef.right);
    int a = AddVertex(g, linedef.start);
    int c = AddVertex(g, linedef.end);
    int adjoin = left ? entry.rightSector : entry.leftSector;
    int mirror = adjoin < 0 ? -1 : left ? entry.rightWall : entry.leftWall;
    // A left side runs from the linedef's end to its start.
    if (left) {
      AddWall(g, c, a, sidedef, linedef, adjoin, mirror);
    } else {
      AddWall(g, a, c, sidedef, linedef, adjoin, mirror);
    }
  }
}

int AddVertex(Gorvex& g, int vertexIndex) {
  MapVertex v = VertexAt(g, vertexIndex);
  SectorBuild& b = g.sectorBuild;
  SectorVertex wanted{v.x, v.y};
  int found = b.lookup.Find(b.vertices, wanted);
  if (found >= 0) return found;
  b.vertices.push_back(wanted);
  b.lookup.Added(b.vertices);
  return static_cast<int>(b.vertices.size()) - 1;
}

void AddWall(Gorvex& g, int left, int right, const MapSidedef& sidedef, const MapLinedef& linedef,
             int adjoin, int mirror) {
  WallRecord w;
  w.left = left;
  w.right = right;
  w.middle = TextureIndex(g.textureList, sidedef.middle);
  w.top = TextureIndex(g.textureList, sidedef.upper);
  w.bottom = TextureIndex(g.textureList, sidedef.lower);
  w.xOffset = sidedef.xOffset;
  w.yOffset = Negate(sidedef.yOffset);
  w.adjoin = adjoin;
  w.mirror = mirror;
  // DOOM linedef flags: 1 impassable, 2 blocks monsters, 4 two-sided, 32 secret,
  // 128 never on the automap, 256 always on the automap.
  uint16_t flags = static_cast<uint16_t>(linedef.flags);
  if (flags & 1) w.thirdFlags |= 2;
  if (flags & 2) w.thirdFlags |= 4;
  if ((flags & 4) && sidedef.middle != "-") w.firstFlags |= 1;
  if (flags & 32) w.firstFlags |= 16384;
  if (flags & 128) w.firstFlags |= 1024;
  if (flags & 256) w.firstFlags |= 2048;
  g.sectorBuild.walls.push_back(w);
}

}  // namespace levelconv
