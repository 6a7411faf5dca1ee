// The four DOOM map records that the converter reads. Every field is a signed 16-bit
// little-endian number; the names are 8-byte fields cut at the first NUL byte.
#pragma once

#include <cstdint>
#include <string>

#include "host/core/byte_reader.h"

namespace levelconv {

// "VERTEXES", 4 bytes a record.
struct MapVertex {
  int16_t x = 0;
  int16_t y = 0;
};

// "LINEDEFS", 14 bytes a record. A sidedef index of -1 means that side is absent.
struct MapLinedef {
  int16_t start = 0;
  int16_t end = 0;
  int16_t flags = 0;
  int16_t special = 0;
  int16_t tag = 0;
  int16_t right = -1;
  int16_t left = -1;
};

// "SIDEDEFS", 30 bytes a record.
struct MapSidedef {
  int16_t xOffset = 0;
  int16_t yOffset = 0;
  std::string upper;
  std::string lower;
  std::string middle;
  int16_t sector = 0;
};

// "SECTORS", 26 bytes a record.
struct MapSector {
  int16_t floorHeight = 0;
  int16_t ceilingHeight = 0;
  std::string floorTexture;
  std::string ceilingTexture;
  int16_t light = 0;
  int16_t special = 0;
  int16_t tag = 0;
};

constexpr int kVertexSize = 4;
constexpr int kLinedefSize = 14;
constexpr int kSidedefSize = 30;
constexpr int kSectorSize = 26;

// Each decodes one record from a view that holds at least the record's size; a
// shorter view gives zero fields.
MapVertex DecodeVertex(host::ByteView record);
MapLinedef DecodeLinedef(host::ByteView record);
MapSidedef DecodeSidedef(host::ByteView record);
MapSector DecodeSector(host::ByteView record);

}  // namespace levelconv
