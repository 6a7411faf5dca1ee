#include "wadlevel/map_data.h"

#include <algorithm>

namespace wadlevel {
namespace {

template <typename Record, typename Decode>
std::vector<Record> ReadAll(wad::LumpWindow& window, Decode decode) {
  std::vector<Record> records;
  records.reserve(static_cast<size_t>(window.Count()));
  for (int i = 0; i < window.Count(); ++i) records.push_back(decode(window.At(i)));
  return records;
}

}  // namespace

int MapData::SideSector(int linedef, bool left) const {
  const wad::MapLinedef& line = linedefs[static_cast<size_t>(linedef)];
  const int16_t side = left ? line.left : line.right;
  if (side < 0 || static_cast<size_t>(side) >= sidedefs.size()) return -1;
  const int16_t sector = sidedefs[static_cast<size_t>(side)].sector;
  return sector >= 0 && static_cast<size_t>(sector) < sectors.size() ? sector : -1;
}

const std::vector<int>& MapData::Tagged(int16_t tag) const {
  static const std::vector<int> kNone;
  auto it = sectorsByTag.find(tag);
  return it == sectorsByTag.end() ? kNone : it->second;
}

MapData ReadMapData(levelconv::MapLumps& lumps, wad::LumpWindow& things) {
  MapData m;
  m.vertices = ReadAll<wad::MapVertex>(lumps.vertexes, wad::DecodeVertex);
  m.linedefs = ReadAll<wad::MapLinedef>(lumps.linedefs, wad::DecodeLinedef);
  m.sidedefs = ReadAll<wad::MapSidedef>(lumps.sidedefs, wad::DecodeSidedef);
  m.sectors = ReadAll<wad::MapSector>(lumps.sectors, wad::DecodeSector);
  m.things = ReadAll<wad::MapThing>(things, wad::DecodeThing);
  m.neighbours.resize(m.sectors.size());
  for (size_t j = 0; j < m.linedefs.size(); ++j) {
    const int right = m.SideSector(static_cast<int>(j), false);
    const int left = m.SideSector(static_cast<int>(j), true);
    if (right < 0 || left < 0 || right == left) continue;
    for (auto [from, to] : {std::pair{right, left}, std::pair{left, right}}) {
      std::vector<int>& list = m.neighbours[static_cast<size_t>(from)];
      if (std::find(list.begin(), list.end(), to) == list.end()) list.push_back(to);
    }
  }
  for (size_t s = 0; s < m.sectors.size(); ++s)
    m.sectorsByTag[m.sectors[s].tag].push_back(static_cast<int>(s));
  return m;
}

}  // namespace wadlevel
