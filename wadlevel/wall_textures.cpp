#include "wadlevel/wall_textures.h"

#include "host/core/text.h"
#include "wad/picture_error.h"

namespace wadlevel {

WallTextures::WallTextures(const TextureSources& sources) : sources_(sources) {
  const TextureSources::Lump lumps[] = {sources.FindLump("TEXTURE1"), sources.FindLump("TEXTURE2")};
  if (!lumps[0] && !lumps[1]) return;
  const TextureSources::Lump pnames = sources.FindLump("PNAMES");
  if (!pnames)
    throw wad::PictureError("PNAMES", "none of the WADs (" + sources.WadNames() +
                                          ") holds it, and the textures name their patches by it");
  try {
    const std::vector<uint8_t> bytes = sources.Read(pnames);
    pnames_ = wad::ReadPnames(bytes);
  } catch (const wad::PictureError& e) {
    throw e.InWad(pnames.wad->Name());
  }
  const char* names[] = {"TEXTURE1", "TEXTURE2"};
  for (int i = 0; i < 2; ++i) {
    if (!lumps[i]) continue;
    std::vector<wad::TextureDef> defs;
    try {
      const std::vector<uint8_t> bytes = sources.Read(lumps[i]);
      defs = wad::ReadTextureDefs(bytes, names[i], pnames_.size());
    } catch (const wad::PictureError& e) {
      throw e.InWad(lumps[i].wad->Name());
    }
    for (wad::TextureDef& def : defs) {
      if (byName_.count(def.name)) continue;
      byName_.emplace(def.name, textures_.size());
      textures_.push_back({std::move(def), names[i], lumps[i].wad});
    }
  }
  patchState_.assign(pnames_.size(), PatchState::kUnread);
  patches_.resize(pnames_.size());
}

const WallTextures::Defined* WallTextures::Find(std::string_view name) const {
  auto it = byName_.find(host::UpperAscii(name));
  return it == byName_.end() ? nullptr : &textures_[it->second];
}

std::vector<std::string> WallTextures::Names() const {
  std::vector<std::string> names;
  names.reserve(textures_.size());
  for (const Defined& t : textures_) names.push_back(t.def.name);
  return names;
}

wad::ComposedTexture WallTextures::Compose(const Defined& texture, const wad::ColourTable& colours,
                                           std::vector<std::string>& missingPatches) {
  const wad::TextureDef& def = texture.def;
  if (def.width > kMaxTextureSide || def.height > kMaxTextureSide)
    throw wad::PictureError(texture.wad->Name(), texture.lump,
                            "texture " + def.name + " is " + std::to_string(def.width) + " x " +
                                std::to_string(def.height) + " pixels, more than the " +
                                std::to_string(kMaxTextureSide) + " either way that is taken");
  auto patch = [&](int32_t index) -> const wad::PatchPicture* {
    const size_t i = static_cast<size_t>(index);
    if (patchState_[i] == PatchState::kUnread) {
      const TextureSources::Lump lump = sources_.FindLump(pnames_[i]);
      if (!lump) {
        patchState_[i] = PatchState::kMissing;
      } else {
        try {
          const std::vector<uint8_t> bytes = sources_.Read(lump);
          patches_[i] = std::make_unique<wad::PatchPicture>(wad::ReadPatch(bytes, pnames_[i]));
        } catch (const wad::PictureError& e) {
          throw e.InWad(lump.wad->Name());
        }
        patchState_[i] = PatchState::kRead;
      }
    }
    if (patchState_[i] == PatchState::kMissing) {
      missingPatches.push_back(pnames_[i]);
      return nullptr;
    }
    return patches_[i].get();
  };
  return wad::ComposeTexture(def, patch, colours);
}

}  // namespace wadlevel
