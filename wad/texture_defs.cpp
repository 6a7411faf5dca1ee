#include "wad/texture_defs.h"

#include "host/core/text.h"
#include "wad/picture_error.h"

namespace wad {
namespace {

constexpr int kNameSize = 8;
constexpr int kTextureHeaderSize = 22;
constexpr int kPlacementSize = 10;

// The int32 count at the start of a lump of count records of recordSize bytes each
// after it, checked against the lump's size before anything is allocated for them.
int32_t RecordCount(const host::ByteView& lump, const std::string& lumpName, int recordSize,
                    const char* what) {
  auto count = lump.I32(0);
  if (!count)
    throw PictureError(lumpName, "the lump holds " + std::to_string(lump.size()) +
                                     " bytes, too few for its count of " + what);
  if (*count < 0)
    throw PictureError(
        lumpName, "a negative count of " + std::string(what) + " (" + std::to_string(*count) + ")");
  if (!lump.Holds(4, int64_t{*count} * recordSize))
    throw PictureError(lumpName, "the count of " + std::string(what) + " is " +
                                     std::to_string(*count) + " but the lump of " +
                                     std::to_string(lump.size()) + " bytes has room for " +
                                     std::to_string((lump.size() - 4) / recordSize));
  return *count;
}

}  // namespace

std::vector<std::string> ReadPnames(const host::ByteView& lump) {
  const int32_t count = RecordCount(lump, "PNAMES", kNameSize, "patch names");
  std::vector<std::string> names;
  names.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i)
    names.push_back(host::UpperAscii(*lump.Name(4 + int64_t{i} * kNameSize, kNameSize)));
  return names;
}

std::vector<TextureDef> ReadTextureDefs(const host::ByteView& lump, std::string_view lumpName,
                                        size_t pnameCount) {
  const std::string lumpText(lumpName);
  const int32_t count = RecordCount(lump, lumpText, 4, "textures");
  std::vector<TextureDef> textures;
  textures.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    const int64_t at = *lump.I32(4 + int64_t{i} * 4);
    const std::string which = "texture " + std::to_string(i);
    auto header = lump.Exact(at, kTextureHeaderSize);
    if (!header)
      throw PictureError(lumpText, which + " at offset " + std::to_string(at) +
                                       " lies outside the lump of " + std::to_string(lump.size()) +
                                       " bytes");
    TextureDef def;
    def.name = host::UpperAscii(*header->Name(0, kNameSize));
    def.width = *header->I16(12);
    def.height = *header->I16(14);
    const int32_t patchCount = *header->I16(20);
    const std::string named = which + " (" + def.name + ")";
    if (def.width < 1 || def.height < 1)
      throw PictureError(lumpText, named + " is " + std::to_string(def.width) + " x " +
                                       std::to_string(def.height) +
                                       " pixels; a texture needs at least 1 either way");
    if (patchCount < 0)
      throw PictureError(
          lumpText, named + " has a negative patch count (" + std::to_string(patchCount) + ")");
    auto placements = lump.Exact(at + kTextureHeaderSize, int64_t{patchCount} * kPlacementSize);
    if (!placements)
      throw PictureError(lumpText, named + ": its " + std::to_string(patchCount) +
                                       " patches run past the end of the lump");
    def.patches.reserve(static_cast<size_t>(patchCount));
    for (int32_t p = 0; p < patchCount; ++p) {
      const host::ByteView placement = placements->Sub(int64_t{p} * kPlacementSize, kPlacementSize);
      PatchPlacement place{*placement.I16(0), *placement.I16(2), *placement.I16(4)};
      if (place.patch < 0 || static_cast<size_t>(place.patch) >= pnameCount)
        throw PictureError(lumpText, named + ", patch " + std::to_string(p) + ": PNAMES index " +
                                         std::to_string(place.patch) +
                                         " lies outside PNAMES, which names " +
                                         std::to_string(pnameCount) + " patches");
      def.patches.push_back(place);
    }
    textures.push_back(std::move(def));
  }
  return textures;
}

}  // namespace wad
