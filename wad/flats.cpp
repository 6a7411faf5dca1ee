#include "wad/flats.h"

#include <string>

#include "wad/picture_error.h"

namespace wad {
namespace {

bool EndsWith(std::string_view name, std::string_view end) {
  return name.size() >= end.size() && name.substr(name.size() - end.size()) == end;
}

}  // namespace

std::vector<const LumpEntry*> FlatEntries(const std::vector<LumpEntry>& entries) {
  std::vector<const LumpEntry*> flats;
  bool inside = false;
  for (const LumpEntry& e : entries) {
    if (e.name == "F_START" || e.name == "FF_START") {
      inside = true;
    } else if (e.name == "F_END" || e.name == "FF_END") {
      inside = false;
    } else if (inside && e.size > 0 && !EndsWith(e.name, "_START") && !EndsWith(e.name, "_END")) {
      flats.push_back(&e);
    }
  }
  return flats;
}

host::ByteView FlatPixels(const host::ByteView& lump, std::string_view name) {
  auto pixels = lump.Exact(0, kFlatBytes);
  if (!pixels)
    throw PictureError(std::string(name), "a flat needs 4096 bytes (64 x 64), the lump holds " +
                                              std::to_string(lump.size()));
  return *pixels;
}

}  // namespace wad
