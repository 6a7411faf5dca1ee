// The texture indices of the level file. Without KeepTextures there are two fixed DF
// textures (0 "IF1.BM", 1 "ISECBSKY.BM" for the sky); with it, every DOOM texture
// name of the map in the order first met, its index in the list being its number.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "level/lev_records.h"
#include "wad/map_records.h"

namespace levelconv {

constexpr int kMaxTextures = 1000;

struct TextureList {
  bool keepTextures = false;
  std::vector<std::string> names;
  // The names' indices by NameField key, open addressing: every wall looks up three
  // names, so this lookup is on the converter's hot path.
  struct Slot {
    uint64_t key = 0;
    int index = -1;  // -1: an empty slot
  };
  std::vector<Slot> slots;
};

// Names are cut to 8 characters (and at a NUL byte).
int TextureIndex(const TextureList& list, const wad::NameField& name);
void AddTexture(TextureList& list, const wad::NameField& name);

// The level's texture list: the two fixed DF textures, or each name with ".BM".
std::vector<level::LevTexture> LevTextures(const TextureList& list);

}  // namespace levelconv
