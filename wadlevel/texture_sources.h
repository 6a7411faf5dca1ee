// Where a map's pictures come from: the map's WAD first, then each further WAD in the
// order given. A lump (PLAYPAL, PNAMES, TEXTURE1, TEXTURE2, a patch) is the first WAD's
// that holds one of that name, the last of the name within that WAD as the game takes
// it; a flat is looked up the same way among the flats of each WAD. Names are compared
// upper-cased, as the game does.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "wad/wad_directory.h"

namespace wadlevel {

class TextureSources {
 public:
  explicit TextureSources(std::vector<const wad::WadDirectory*> wads);

  struct Lump {
    const wad::WadDirectory* wad = nullptr;  // nullptr: found in no WAD
    const wad::LumpEntry* entry = nullptr;
    explicit operator bool() const { return wad != nullptr; }
  };
  Lump FindLump(std::string_view name) const;
  Lump FindFlat(std::string_view name) const;

  // The lump's bytes; throws wad::LumpError when they lie outside the file.
  std::vector<uint8_t> Read(const Lump& lump) const { return lump.wad->ReadLump(*lump.entry); }

  // The names of every flat of every WAD, upper-cased.
  std::vector<std::string> FlatNames() const;
  // The WADs' names, "a.wad, b.wad", for a message about a lump that none holds.
  std::string WadNames() const;

 private:
  std::vector<const wad::WadDirectory*> wads_;
  std::vector<std::unordered_map<std::string, const wad::LumpEntry*>> flats_;  // per WAD
};

}  // namespace wadlevel
