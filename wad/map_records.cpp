#include "wad/map_records.h"

#include <algorithm>
#include <cstring>

namespace wad {

NameField::NameField(const uint8_t* bytes) {
  std::memcpy(chars_, bytes, sizeof chars_);
  while (length_ < sizeof chars_ && chars_[length_] != 0) ++length_;
  for (size_t i = length_; i < sizeof chars_; ++i) chars_[i] = 0;
}

NameField::NameField(std::string_view text) {
  text = text.substr(0, std::min(text.find('\0'), sizeof chars_));
  std::memcpy(chars_, text.data(), text.size());
  length_ = static_cast<uint8_t>(text.size());
}

namespace {

int16_t Field(const uint8_t* record, int offset) {
  return static_cast<int16_t>(host::LoadU16(record + offset));
}

}  // namespace

// A view shorter than the record gives zero fields.
MapVertex DecodeVertex(host::ByteView r) {
  if (r.size() < kVertexSize) return {};
  const uint8_t* p = r.data();
  return {Field(p, 0), Field(p, 2)};
}

MapLinedef DecodeLinedef(host::ByteView r) {
  if (r.size() < kLinedefSize) return {0, 0, 0, 0, 0, 0, 0};
  const uint8_t* p = r.data();
  return {Field(p, 0), Field(p, 2),  Field(p, 4), Field(p, 6),
          Field(p, 8), Field(p, 10), Field(p, 12)};
}

MapSidedef DecodeSidedef(host::ByteView r) {
  if (r.size() < kSidedefSize) return {};
  const uint8_t* p = r.data();
  return {Field(p, 0),       Field(p, 2),       NameField(p + 4),
          NameField(p + 12), NameField(p + 20), Field(p, 28)};
}

MapSector DecodeSector(host::ByteView r) {
  if (r.size() < kSectorSize) return {};
  const uint8_t* p = r.data();
  return {Field(p, 0),  Field(p, 2),  NameField(p + 4), NameField(p + 12),
          Field(p, 20), Field(p, 22), Field(p, 24)};
}

MapThing DecodeThing(host::ByteView r) {
  if (r.size() < kThingSize) return {};
  const uint8_t* p = r.data();
  return {Field(p, 0), Field(p, 2), Field(p, 4), Field(p, 6), Field(p, 8)};
}

}  // namespace wad
