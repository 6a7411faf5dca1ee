// The textures of a mission made from a DOOM map: one BM file for every wall texture and
// flat that the level names, drawn from the WADs in the colours of the DF level the
// mission replaces. The entry point of the texture conversion is ConvertTextures.
//
// - Wall textures are composited from TEXTURE1/TEXTURE2, PNAMES and the patches (see
//   wad/texture_compose.h) and laid out as bm_pictures.h says; flats are the 64 × 64
//   lumps of the WADs' flat sections.
// - The flat F_SKY1 is the sky: its surfaces get the wall texture SKY1 to SKY4 that DOOM
//   shows for the map (sky_texture.h).
// - Colours: each DOOM colour (palette 0 of PLAYPAL) becomes the nearest entry of the
//   level's palette among firstColour to 255 (squared distance of the 8-bit values),
//   looked up once per colour. Colour 0 is left for the holes of a texture.
// - File names: bm_names.h, the same for a texture in every map of the WADs.
// - A texture or flat found in no WAD is a warning, and its surfaces get the toolkit's
//   own texture kMissingBmName (a grey checker, see bm_pictures.h).
// - Lumps are looked up in the map's WAD first, then in each further WAD in order
//   (texture_sources.h); only the lumps the level needs are read, each patch once.
//
// In use: open the WADs, read the level's palette with ReadLevelPalette, give the names
// of the map's sidedefs and sectors, then put result.files in the archive, name each
// surface's texture by result.BmName(kind, DOOM name) and write result.parallax as the
// LEV's PARALLAX.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gob/gob_directory.h"
#include "host/video/indexed_image.h"
#include "wad/wad_directory.h"
#include "wadlevel/bm_names.h"
#include "wadlevel/sky_texture.h"

namespace wadlevel {

// The colours a level's textures are drawn in: 32 to 255 differ from level to level and
// are the level's own; 1 to 31 glow in the dark and are the same in every level.
inline constexpr int kLevelColoursFirst = 32, kAllColoursFirst = 1, kColoursLast = 255;

struct TextureRequest {
  std::vector<const wad::WadDirectory*> wads;  // the map's WAD first, then each further WAD
  std::vector<host::Colour> palette;           // the level's, from ReadLevelPalette
  int firstColour = kLevelColoursFirst;        // kAllColoursFirst for every colour but 0
  std::string mapName;                         // which sky
  // The names the level uses, in any order and any case, repeats allowed; "-" and empty
  // names (no texture) are passed over.
  std::vector<std::string> walls;  // of the sidedefs
  std::vector<std::string> flats;  // of the sectors' floors and ceilings; F_SKY1 the sky
  // The most bytes the BM files may come to: a GOB archive's entries lie below 2^28.
  int64_t maxBytes = goblist::kMaxDirOffset;
};

struct BmFileBytes {
  std::string name;  // "NAME.BM"
  std::vector<uint8_t> bytes;
};

struct LevTexture {
  SurfaceKind kind;
  std::string doomName;  // upper-cased
  std::string bmName;    // the file the LEV names for it
};

struct TextureCounts {
  int walls = 0;        // BM files of wall textures, the sky's included
  int flats = 0;        // BM files of flats
  int transparent = 0;  // wall textures with holes
  int heightened = 0;   // wall textures whose rows were repeated to a power of two
  int missing = 0;      // textures and flats found in no WAD
  int missingPatches = 0;
};

struct TextureResult {
  std::vector<BmFileBytes> files;    // by name; the missing texture's among them when used
  std::vector<LevTexture> textures;  // each name asked for once: the walls', then the flats'
  std::string skyTexture;            // the DOOM texture that F_SKY1 stands for
  SkyParallax parallax;
  std::vector<std::string> warnings;  // each texture, flat or patch found in no WAD, once
  TextureCounts counts;

  // The BM file of a name asked for; empty for another.
  std::string BmName(SurfaceKind kind, std::string_view doomName) const;

  std::map<std::pair<SurfaceKind, std::string>, std::string> byName;  // of textures
};

// Throws wad::LumpError for a lump that lies outside its WAD, wad::PictureError (naming
// the WAD, the lump and the fault) for a picture lump that cannot be read or is missing
// where textures need it (PLAYPAL, PNAMES), and pictures::BadInput for a picture that a
// BM cannot hold and for files of more than maxBytes in all.
TextureResult ConvertTextures(const TextureRequest& request);

}  // namespace wadlevel
