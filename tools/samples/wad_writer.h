// Builds DOOM WAD files in memory for the tests, the demo and the benchmarks: lumps in
// the order they are added, then the directory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "wad/map_records.h"

namespace samples {

// The records are the converter's own, so that what is written is what is read.
using WadVertex = wad::MapVertex;
using WadLinedef = wad::MapLinedef;
using WadSidedef = wad::MapSidedef;
using WadSector = wad::MapSector;
using WadThing = wad::MapThing;

// A sector of floor 0, ceiling 128, light 160 and two ordinary flats.
WadSector DefaultSector();

struct WadMap {
  std::string name = "MAP01";
  std::vector<WadVertex> vertices;
  std::vector<WadLinedef> linedefs;
  std::vector<WadSidedef> sidedefs;
  std::vector<WadSector> sectors;
  std::vector<WadThing> things;

  // Helpers for building maps by hand; each returns the new record's index.
  int16_t AddVertex(int16_t x, int16_t y);
  int16_t AddSector(const WadSector& sector = DefaultSector());
  // A sidedef with upper and lower textures "-" (none).
  int16_t AddSidedef(int16_t sector, const std::string& middle = "-");
  // A linedef from vertex a to b with a right side facing right and, when left >= 0,
  // a left side facing sector left; both sides get the middle texture given.
  int16_t AddLine(int16_t a, int16_t b, int16_t right, int16_t left = -1, int16_t flags = 1,
                  const std::string& middle = "STARTAN3");
  // A thing of every skill (flags 7) unless flags are given.
  int16_t AddThing(int16_t x, int16_t y, int16_t angle, int16_t type, int16_t flags = 7);
};

std::vector<uint8_t> VertexesLump(const std::vector<WadVertex>& vertices);
std::vector<uint8_t> LinedefsLump(const std::vector<WadLinedef>& linedefs);
std::vector<uint8_t> SidedefsLump(const std::vector<WadSidedef>& sidedefs);
std::vector<uint8_t> SectorsLump(const std::vector<WadSector>& sectors);
std::vector<uint8_t> ThingsLump(const std::vector<WadThing>& things);

class WadWriter {
 public:
  explicit WadWriter(std::string identification = "PWAD")
      : identification_(std::move(identification)) {}

  void AddLump(const std::string& name, const std::vector<uint8_t>& bytes);
  // A directory entry with any offset and size, and no bytes of its own.
  void AddEntry(const std::string& name, int32_t offset, int32_t size);
  // The marker, then THINGS, LINEDEFS, SIDEDEFS, VERTEXES, SEGS, SSECTORS, NODES,
  // SECTORS, REJECT and BLOCKMAP in DOOM's order; the lumps of the map's BSP tree are
  // empty.
  void AddMap(const WadMap& map);

  // The whole file; the header's entry count can be given a false value.
  std::vector<uint8_t> Bytes() const;
  std::vector<uint8_t> Bytes(int32_t entryCount) const;

 private:
  struct Entry {
    std::string name;
    int32_t offset;
    int32_t size;
  };
  std::string identification_;
  std::vector<uint8_t> data_;  // the lumps, starting at offset 12
  std::vector<Entry> entries_;
};

// A map of width x height square sectors of side cell units, each sector's four walls
// shared with its neighbours: about 2 w h linedefs and 4 w h sidedefs (at most 32767,
// the largest index a sidedef can have, so w h stays below 8190). Sides are numbered in
// linedef order; the ceilings of the cells on the diagonal are sky, and every fifth
// row of vertical lines is doors.
WadMap GridMap(int width, int height, int16_t cell = 64, const std::string& name = "MAP01");

}  // namespace samples
