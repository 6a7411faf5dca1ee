#include "levelconv/map_records.h"

namespace levelconv {
namespace {

int16_t Field(host::ByteView record, int64_t offset) {
  return record.I16(offset).value_or(0);
}

std::string NameField(host::ByteView record, int64_t offset) {
  return record.Name(offset, 8).value_or(std::string());
}

}  // namespace

MapVertex DecodeVertex(host::ByteView r) {
  return {Field(r, 0), Field(r, 2)};
}

MapLinedef DecodeLinedef(host::ByteView r) {
  return {Field(r, 0), Field(r, 2),  Field(r, 4), Field(r, 6),
          Field(r, 8), Field(r, 10), Field(r, 12)};
}

MapSidedef DecodeSidedef(host::ByteView r) {
  return {Field(r, 0),      Field(r, 2),      NameField(r, 4),
          NameField(r, 12), NameField(r, 20), Field(r, 28)};
}

MapSector DecodeSector(host::ByteView r) {
  return {Field(r, 0),  Field(r, 2),  NameField(r, 4), NameField(r, 12),
          Field(r, 20), Field(r, 22), Field(r, 24)};
}

}  // namespace levelconv
