// The wall textures of a map's WADs: the definitions of TEXTURE1 and TEXTURE2 (a name
// defined in both is TEXTURE1's, as the game finds it first), their patches named by
// PNAMES, each patch read and decoded once, when a texture first needs it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "wad/patch_picture.h"
#include "wad/texture_compose.h"
#include "wad/texture_defs.h"
#include "wadlevel/texture_sources.h"

namespace wadlevel {

// Larger than any texture of the game; a damaged TEXTURE1 asking for more is refused
// rather than given gigabytes.
constexpr int32_t kMaxTextureSide = 4096;

class WallTextures {
 public:
  // Reads TEXTURE1, TEXTURE2 and PNAMES. Throws wad::PictureError (with the WAD's name)
  // for a fault of one of them, and when a WAD holds textures but none holds PNAMES;
  // wad::LumpError when a lump lies outside its file.
  explicit WallTextures(const TextureSources& sources);

  struct Defined {
    wad::TextureDef def;
    const char* lump = "";  // "TEXTURE1" or "TEXTURE2"
    const wad::WadDirectory* wad = nullptr;
  };
  const Defined* Find(std::string_view name) const;
  std::vector<std::string> Names() const;

  // The texture drawn from its patches in the colours given. A patch that no WAD holds
  // draws nothing and its name is added to missingPatches. Throws wad::PictureError for
  // a texture larger than kMaxTextureSide either way and for a patch that cannot be
  // read.
  wad::ComposedTexture Compose(const Defined& texture, const wad::ColourTable& colours,
                               std::vector<std::string>& missingPatches);

 private:
  const TextureSources& sources_;
  std::vector<std::string> pnames_;
  std::vector<Defined> textures_;
  std::unordered_map<std::string, size_t> byName_;
  // By PNAMES index: not yet looked for, found nowhere, or decoded.
  enum class PatchState { kUnread, kMissing, kRead };
  std::vector<PatchState> patchState_;
  std::vector<std::unique_ptr<wad::PatchPicture>> patches_;
};

}  // namespace wadlevel
