#include "levelconv/map_lumps.h"

namespace levelconv {

wad::LumpWindow LoadMapLump(const wad::WadDirectory& wad, const std::string& wadName,
                            const std::string& mapName, const wad::LumpKind& kind) {
  std::optional<int> marker = wad.FindFrom(mapName, 0);
  if (!marker) throw MapError("Cannot find " + mapName + " in " + wadName);
  std::optional<int> lump = wad.FindFrom(kind.name, *marker);
  if (!lump) throw MapError(std::string("Cannot find ") + kind.name + " for " + mapName);
  try {
    return wad::LumpWindow(wad, kind, wad.Entries()[static_cast<size_t>(*lump)]);
  } catch (const wad::LumpError&) {
    throw MapError(std::string(kind.name) + " for " + mapName + " runs past the end of the file");
  }
}

MapLumps LoadMapLumps(const wad::WadDirectory& wad, const std::string& wadName,
                      const std::string& mapName) {
  MapLumps m;
  m.sidedefs = LoadMapLump(wad, wadName, mapName, wad::kSidedefs);
  m.sectors = LoadMapLump(wad, wadName, mapName, wad::kSectors);
  m.vertexes = LoadMapLump(wad, wadName, mapName, wad::kVertexes);
  m.linedefs = LoadMapLump(wad, wadName, mapName, wad::kLinedefs);
  return m;
}

}  // namespace levelconv
