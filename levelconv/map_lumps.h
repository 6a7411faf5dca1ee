// The four geometry lumps of one map, each behind its record window: looked up as the
// DOS converter did, the map marker from the start of the directory, then the first
// lump of each name at or after the marker, even one of a later map.
#pragma once

#include <stdexcept>
#include <string>

#include "wad/lump_window.h"
#include "wad/map_records.h"
#include "wad/wad_directory.h"

namespace levelconv {

// A map that cannot be converted; what() is the whole message, e.g. "Cannot find MAP05
// in doom2.wad" or "SIDEDEFS for MAP02 runs past the end of the file".
class MapError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct MapLumps {
  wad::LumpWindow vertexes;
  wad::LumpWindow linedefs;
  wad::LumpWindow sidedefs;
  wad::LumpWindow sectors;

  // Each throws wad::RecordError for an index outside its lump.
  wad::MapVertex Vertex(int index) { return wad::DecodeVertex(vertexes.At(index)); }
  wad::MapLinedef Linedef(int index) { return wad::DecodeLinedef(linedefs.At(index)); }
  wad::MapSidedef Sidedef(int index) { return wad::DecodeSidedef(sidedefs.At(index)); }
  wad::MapSector Sector(int index) { return wad::DecodeSector(sectors.At(index)); }
  // Reads of the four windows from the file.
  int64_t Reads() const {
    return vertexes.Reads() + linedefs.Reads() + sidedefs.Reads() + sectors.Reads();
  }
};

// One lump of the map (e.g. wad::kThings), by the rule above. wadName is the name for
// messages. Throws MapError. The directory must outlive the window.
wad::LumpWindow LoadMapLump(const wad::WadDirectory& wad, const std::string& wadName,
                            const std::string& mapName, const wad::LumpKind& kind);

// The four, in the order SIDEDEFS, SECTORS, VERTEXES, LINEDEFS, so that the first fault
// found is the one the DOS converter reported.
MapLumps LoadMapLumps(const wad::WadDirectory& wad, const std::string& wadName,
                      const std::string& mapName);

}  // namespace levelconv
