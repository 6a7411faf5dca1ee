#include "levelconv/texture_list.h"

namespace levelconv {
namespace {

// "-" names no texture in DOOM; the sky flat is DF's texture SKY1.
constexpr std::string_view kNoTexture = "-";
constexpr std::string_view kSkyFlat = "F_SKY1";
constexpr std::string_view kSkyTexture = "SKY1";

std::string_view ListName(std::string_view name) {
  name = name.substr(0, 8);
  return name == kSkyFlat ? kSkyTexture : name;
}

}  // namespace

int TextureIndex(const TextureList& list, std::string_view name) {
  if (!list.keepTextures) return name.substr(0, 8) == kSkyFlat ? 1 : 0;
  if (name.substr(0, 8) == kNoTexture) return 0;
  auto found = list.indexOf.find(std::string(ListName(name)));
  return found == list.indexOf.end() ? 0 : found->second;
}

void AddTexture(TextureList& list, std::string_view name) {
  if (!list.keepTextures) return;
  std::string_view listed = ListName(name);
  if (listed == kNoTexture) return;
  if (list.names.size() >= kMaxTextures) return;
  auto [it, added] =
      list.indexOf.try_emplace(std::string(listed), static_cast<int>(list.names.size()));
  if (added) list.names.push_back(it->first);
}

}  // namespace levelconv
