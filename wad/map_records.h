// The DOOM map records. Every field is a signed 16-bit little-endian number; the names
// are 8-byte fields cut at the first NUL byte.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "host/core/byte_reader.h"

namespace wad {

// An 8-byte name field as text: its bytes up to the first NUL byte, all 8 when there is
// none. Held in place, since a map has tens of thousands of them.
class NameField {
 public:
  NameField() = default;
  explicit NameField(const uint8_t* bytes);  // the field's 8 bytes
  // A text as the field would hold it: cut to 8 characters and at a NUL byte.
  NameField(std::string_view text);
  NameField(const std::string& text) : NameField(std::string_view(text)) {}
  NameField(const char* text) : NameField(std::string_view(text)) {}
  std::string_view Text() const { return {chars_, length_}; }
  operator std::string_view() const { return Text(); }
  bool operator==(std::string_view other) const { return Text() == other; }
  // The characters packed into one number, zero past the cut: two fields hold the same
  // text exactly when their keys are equal.
  uint64_t Key() const {
    uint64_t key;
    std::memcpy(&key, chars_, sizeof key);
    return key;
  }
  uint8_t Length() const { return length_; }

 private:
  char chars_[8] = {};
  uint8_t length_ = 0;
};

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
  NameField upper;
  NameField lower;
  NameField middle;
  int16_t sector = 0;
};

// "SECTORS", 26 bytes a record.
struct MapSector {
  int16_t floorHeight = 0;
  int16_t ceilingHeight = 0;
  NameField floorTexture;
  NameField ceilingTexture;
  int16_t light = 0;
  int16_t special = 0;
  int16_t tag = 0;
};

// "THINGS", 10 bytes a record. The angle is in degrees, 0 east, counter-clockwise;
// flags 1, 2 and 4 are the skill levels easy, medium and hard, 16 multiplayer only.
struct MapThing {
  int16_t x = 0;
  int16_t y = 0;
  int16_t angle = 0;
  int16_t type = 0;
  int16_t flags = 0;
};

constexpr int kVertexSize = 4;
constexpr int kLinedefSize = 14;
constexpr int kSidedefSize = 30;
constexpr int kSectorSize = 26;
constexpr int kThingSize = 10;

// Each decodes one record from a view that holds at least the record's size; a
// shorter view gives zero fields.
MapVertex DecodeVertex(host::ByteView record);
MapLinedef DecodeLinedef(host::ByteView record);
MapSidedef DecodeSidedef(host::ByteView record);
MapSector DecodeSector(host::ByteView record);
MapThing DecodeThing(host::ByteView record);

}  // namespace wad
