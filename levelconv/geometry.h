// DOOM sectors to DF sectors: one DF sector for every DOOM sector, with its own vertex
// and wall lists, each wall knowing the sector on the other side (adjoin) and its own
// number in that sector's wall list (mirror). DOOM's x is DF's X, its y DF's Z, its
// heights change sign, and every distance is divided by 8.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "level/lev_records.h"
#include "level/lev_writer.h"
#include "levelconv/map_lumps.h"
#include "levelconv/sector_build.h"
#include "levelconv/texture_list.h"

namespace levelconv {

// The steps of a conversion, for its progress: each sector step comes before that
// sector is listed or assembled, and both ends give the sector count.
enum class Progress {
  kListStart,
  kListSector,
  kListEnd,
  kAssembleStart,
  kAssembleSector,
  kAssembleEnd
};
using ProgressCallback = std::function<void(Progress step, int sector)>;

// Where a wall of a converted sector comes from: its linedef and the side of it that
// faces the sector.
struct WallOrigin {
  int linedef = 0;
  bool left = false;  // the linedef's left side, else its right
};

class MapConversion {
 public:
  // The lumps must outlive the conversion; they are read as the conversion goes.
  MapConversion(MapLumps& lumps, bool keepTextures);

  // Once, before any sector is assembled: the texture list, the side-wall table and
  // the sides of every sector. Throws wad::RecordError for a damaged map.
  void BuildLists(const ProgressCallback& progress = {});

  const TextureList& Textures() const { return textureList_; }
  int SectorCount() const { return lumps_.sectors.Count(); }

  // Fills sector with DOOM sector s (whose number it gets); origins, when given, with
  // the origin of each of its walls, in the order of its walls. Throws
  // wad::RecordError for a damaged map.
  void AssembleSector(int s, level::LevSector& sector, std::vector<WallOrigin>* origins = nullptr);

  // The first sector that holds the point (DOOM units) by the even-odd rule over its
  // walls, or none; every sector is assembled to look.
  std::optional<int> SectorAt(int16_t x, int16_t y);

 private:
  int AddVertex(level::LevSector& sector, int vertexIndex);
  void AddWall(level::LevSector& sector, int left, int right, const SectorSide& side, int adjoin,
               int mirror);
  void ListSectorSides(int sectorCount);

  MapLumps& lumps_;
  bool keepTextures_;
  TextureList textureList_;
  std::vector<SideWallEntry> sideWallTable_;
  SectorSides sectorSides_;
  std::vector<SectorVertex> corners_;  // the sector's vertices in DOOM units
  VertexLookup lookup_;
};

// The whole level: lists, header and textures, then sector after sector assembled and
// written, one held at a time.
void WriteMapLevel(MapConversion& conversion, const level::LevHeader& header, level::LevSink& sink,
                   const ProgressCallback& progress = {});

}  // namespace levelconv
