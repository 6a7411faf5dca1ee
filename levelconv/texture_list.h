// The texture indices of the level file. Without KeepTextures there are two fixed DF
// textures (0 "IF1.BM", 1 "ISECBSKY.BM" for the sky); with it, every DOOM texture
// name of the map in the order first met, its index in the list being its number.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace levelconv {

constexpr int kMaxTextures = 1000;

struct TextureList {
  bool keepTextures = false;
  std::vector<std::string> names;
  std::unordered_map<std::string, int> indexOf;
};

int TextureIndex(const TextureList& list, std::string_view name);
void AddTexture(TextureList& list, std::string_view name);

}  // namespace levelconv
