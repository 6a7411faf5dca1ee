// The LEV of a mission: the geometry of gorvex's conversion with the DOOM texture names
// kept, sector for sector and wall for wall, held whole so that the scripts can name
// the sectors they address and the objects can find the sector under a point. What the
// mission adds to it: its own header, every texture named by its BM file, DOOM's sector
// types as DF flags, and the sector `complete` after the converted ones.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "level/lev_records.h"
#include "levelconv/geometry.h"
#include "wadlevel/map_data.h"
#include "wadlevel/mission_tally.h"
#include "wadlevel/texture_convert.h"

namespace wadlevel {

// The extra sector whose elevator ends the level.
inline constexpr const char* kCompleteSector = "complete";

struct MissionGeometry {
  level::LevHeader header;
  std::vector<level::LevTexture> textures;
  std::vector<level::LevSector> sectors;  // the converted ones, then the added ones
  int converted = 0;                      // the converted sectors: DOOM's, in order
  // Per converted sector, where each of its walls comes from.
  std::vector<std::vector<levelconv::WallOrigin>> origins;
  // Per linedef: the number of its right side's wall in the sector that side faces, or
  // -1 when that side has no wall.
  std::vector<int> frontWall;
};

// Every sector of the map assembled by the geometry conversion with the texture names
// kept (the indices still gorvex's). Throws wad::RecordError for a damaged map.
MissionGeometry ConvertGeometry(levelconv::MapLumps& lumps);

// The header of the level NAME: LEVELNAME NAME, PALETTE NAME.PAL, the sky's PARALLAX.
level::LevHeader MissionHeader(const std::string& name, const SkyParallax& parallax);

// Replaces gorvex's texture list by the BM files of the textures, each surface's index
// pointing at the file of its own DOOM name and kind; a surface of no texture ("-") gets
// index 0, as in gorvex's level.
void NameTextures(MissionGeometry& geometry, const MapData& map, const TextureResult& textures);

// DOOM's sector types as DF sector flags; each type without one is counted as left out.
void AddSectorTypeFlags(MissionGeometry& geometry, const MapData& map, MissionTally& tally);

// A sector whose ceiling DOOM puts below its floor (a shut lift or closet that DOOM
// simply does not draw) gets its ceiling at its floor, which the game takes; each is
// counted as approximated.
void ShutInvertedSectors(MissionGeometry& geometry, MissionTally& tally);

// Appends the sector `complete`: a small square far outside the map, adjoining nothing,
// its floor at kCompleteFloor. Returns its number.
inline constexpr double kCompleteFloor = 1, kCompleteDone = 2;
int AddCompleteSector(MissionGeometry& geometry);

// Finds the first converted sector that holds a point (level units) by the even-odd
// rule, looking only at the sectors whose bounds hold it: a map's things would
// otherwise each walk every wall of the map.
class SectorFinder {
 public:
  explicit SectorFinder(const MissionGeometry& geometry);
  std::optional<int> At(double x, double z) const;

 private:
  struct Bounds {
    double minX, maxX, minZ, maxZ;
  };
  const MissionGeometry& geometry_;
  std::vector<Bounds> bounds_;  // per converted sector
};

}  // namespace wadlevel
