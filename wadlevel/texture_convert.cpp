#include "wadlevel/texture_convert.h"

#include <set>

#include "host/core/text.h"
#include "pictures/game_palette.h"
#include "pictures/sprite_pictures.h"
#include "wad/flats.h"
#include "wad/picture_error.h"
#include "wad/wad_palette.h"
#include "wadlevel/bm_pictures.h"
#include "wadlevel/texture_sources.h"
#include "wadlevel/wall_textures.h"

namespace wadlevel {
namespace {

// The greys of the missing texture's checker, drawn in their nearest level colours.
constexpr host::Colour kMissingDark = {80, 80, 80}, kMissingLight = {144, 144, 144};

// DOOM's palette 0 mapped into the level's colours.
wad::ColourTable DoomColours(const TextureSources& sources, pictures::ColourMatcher& matcher) {
  const TextureSources::Lump lump = sources.FindLump("PLAYPAL");
  if (!lump)
    throw wad::PictureError("PLAYPAL", "none of the WADs (" + sources.WadNames() +
                                           ") holds it, and the textures are drawn in its colours");
  std::vector<host::Colour> doom;
  try {
    const std::vector<uint8_t> bytes = sources.Read(lump);
    doom = wad::ReadPlaypal(bytes);
  } catch (const wad::PictureError& e) {
    throw e.InWad(lump.wad->Name());
  }
  wad::ColourTable table;
  bool exact = false;
  for (size_t i = 0; i < table.size(); ++i)
    table[i] = matcher.Match(doom[i][0], doom[i][1], doom[i][2], exact);
  return table;
}

bool NamesNoTexture(const std::string& name) {
  return name.empty() || name == "-";
}

class Converter {
 public:
  explicit Converter(const TextureRequest& request)
      : request_(request),
        sources_(request.wads),
        matcher_(request.palette, request.firstColour, kColoursLast),
        colours_(DoomColours(sources_, matcher_)),
        walls_(sources_),
        names_(walls_.Names(), sources_.FlatNames()) {}

  TextureResult Run() {
    result_.skyTexture = SkyTextureName(request_.mapName);
    for (const std::string& name : request_.walls) Ask(SurfaceKind::kWall, name);
    for (const std::string& name : request_.flats) Ask(SurfaceKind::kFlat, name);
    for (const auto& [patch, textures] : missingPatches_) {
      std::string list;
      for (const std::string& t : textures) list += (list.empty() ? "" : ", ") + t;
      result_.warnings.push_back("patch " + patch + " is in none of the WADs: " +
                                 (textures.size() == 1 ? "texture " : "textures ") + list +
                                 " drawn without it, transparent where it would be");
    }
    result_.counts.missingPatches = static_cast<int>(missingPatches_.size());
    if (missingUsed_) {
      bool exact = false;
      const uint8_t dark = matcher_.Match(kMissingDark[0], kMissingDark[1], kMissingDark[2], exact);
      const uint8_t light =
          matcher_.Match(kMissingLight[0], kMissingLight[1], kMissingLight[2], exact);
      Keep(std::string(kMissingBmName),
           BmFile(MissingPicture(dark, light), false, std::string(kMissingBmName)));
    }
    for (auto& [name, bytes] : files_) result_.files.push_back({name, std::move(bytes)});
    return std::move(result_);
  }

 private:
  void Ask(SurfaceKind kind, const std::string& asked) {
    if (NamesNoTexture(asked)) return;
    const std::string name = host::UpperAscii(asked);
    if (result_.byName.count({kind, name})) return;
    std::string file;
    if (kind == SurfaceKind::kFlat && name == kSkyFlat)
      file = Wall(result_.skyTexture, " (the sky of " + host::UpperAscii(request_.mapName) + ")");
    else if (kind == SurfaceKind::kWall)
      file = Wall(name, "");
    else
      file = Flat(name);
    result_.byName[{kind, name}] = file;
    result_.textures.push_back({kind, name, file});
  }

  // Textures of more bytes than the archive takes (only a damaged TEXTURE1 defines
  // such) are refused before they take the memory.
  void Keep(const std::string& file, std::vector<uint8_t> bytes) {
    bytes_ += static_cast<int64_t>(bytes.size());
    if (bytes_ > request_.maxBytes)
      throw pictures::BadInput(file + ": the level's textures come to more than the " +
                               std::to_string(request_.maxBytes) + " bytes that the archive holds");
    files_[file] = std::move(bytes);
  }

  std::string Missing(SurfaceKind kind, const std::string& name, const std::string& what) {
    result_.warnings.push_back(std::string(SurfaceKindName(kind)) + " " + name + what +
                               " is in none of the WADs (" + sources_.WadNames() +
                               "): its surfaces get " + std::string(kMissingBmName));
    ++result_.counts.missing;
    missingUsed_ = true;
    return std::string(kMissingBmName);
  }

  std::string Wall(const std::string& name, const std::string& what) {
    const WallTextures::Defined* texture = walls_.Find(name);
    if (!texture) return Missing(SurfaceKind::kWall, name, what);
    const std::string file = names_.Of(SurfaceKind::kWall, name);
    if (files_.count(file)) return file;
    std::vector<std::string> missingPatches;
    wad::ComposedTexture composed = walls_.Compose(*texture, colours_, missingPatches);
    for (const std::string& patch : missingPatches) missingPatches_[patch].insert(name);
    const int32_t height = composed.image.height;
    host::IndexedImage picture = PowerOfTwoHigh(std::move(composed.image));
    if (picture.height != height) ++result_.counts.heightened;
    if (composed.holes) ++result_.counts.transparent;
    Keep(file, BmFile(std::move(picture), composed.holes, file));
    ++result_.counts.walls;
    return file;
  }

  std::string Flat(const std::string& name) {
    const TextureSources::Lump lump = sources_.FindFlat(name);
    if (!lump) return Missing(SurfaceKind::kFlat, name, "");
    const std::string file = names_.Of(SurfaceKind::kFlat, name);
    host::IndexedImage picture;
    try {
      const std::vector<uint8_t> bytes = sources_.Read(lump);
      picture = FlatPicture(wad::FlatPixels(bytes, lump.entry->name), colours_);
    } catch (const wad::PictureError& e) {
      throw e.InWad(lump.wad->Name());
    }
    Keep(file, BmFile(std::move(picture), false, file));
    ++result_.counts.flats;
    return file;
  }

  const TextureRequest& request_;
  TextureSources sources_;
  pictures::ColourMatcher matcher_;
  wad::ColourTable colours_;
  WallTextures walls_;
  BmNames names_;
  TextureResult result_;
  std::map<std::string, std::vector<uint8_t>> files_;
  std::map<std::string, std::set<std::string>> missingPatches_;  // patch → textures
  bool missingUsed_ = false;
  int64_t bytes_ = 0;  // of the files so far
};

}  // namespace

std::string TextureResult::BmName(SurfaceKind kind, std::string_view doomName) const {
  auto it = byName.find({kind, host::UpperAscii(doomName)});
  return it == byName.end() ? std::string() : it->second;
}

TextureResult ConvertTextures(const TextureRequest& request) {
  return Converter(request).Run();
}

}  // namespace wadlevel
