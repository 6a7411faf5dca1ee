#include "levelconv/texture_list.h"

namespace levelconv {
namespace {

// "-" names no texture in DOOM; the sky flat is DF's texture SKY1.
const wad::NameField kNoTexture("-");
const wad::NameField kSkyFlat("F_SKY1");
const wad::NameField kSkyTexture("SKY1");

// More than twice kMaxTextures, a power of two.
constexpr size_t kSlotCount = 4096;

const wad::NameField& ListName(const wad::NameField& name) {
  return name.Key() == kSkyFlat.Key() ? kSkyTexture : name;
}

size_t SlotOf(uint64_t key) {
  // The high bits of a multiplicative hash.
  return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 52);
}
static_assert(kSlotCount == size_t{1} << (64 - 52));

// The position of the slot that holds key, or of the empty slot where it belongs.
size_t FindSlot(const std::vector<TextureList::Slot>& slots, uint64_t key) {
  size_t at = SlotOf(key);
  while (slots[at].index >= 0 && slots[at].key != key) at = (at + 1) & (kSlotCount - 1);
  return at;
}

}  // namespace

int TextureIndex(const TextureList& list, const wad::NameField& name) {
  if (!list.keepTextures) return name.Key() == kSkyFlat.Key() ? 1 : 0;
  if (name.Key() == kNoTexture.Key() || list.slots.empty()) return 0;
  int index = list.slots[FindSlot(list.slots, ListName(name).Key())].index;
  return index < 0 ? 0 : index;
}

void AddTexture(TextureList& list, const wad::NameField& name) {
  if (!list.keepTextures) return;
  const wad::NameField& listed = ListName(name);
  if (listed.Key() == kNoTexture.Key()) return;
  if (list.names.size() >= kMaxTextures) return;
  if (list.slots.empty()) list.slots.resize(kSlotCount);
  TextureList::Slot& slot = list.slots[FindSlot(list.slots, listed.Key())];
  if (slot.index >= 0) return;
  slot.key = listed.Key();
  slot.index = static_cast<int>(list.names.size());
  list.names.emplace_back(listed.Text());
}

std::vector<level::LevTexture> LevTextures(const TextureList& list) {
  if (!list.keepTextures) return {{"IF1.BM"}, {"ISECBSKY.BM"}};
  std::vector<level::LevTexture> textures;
  textures.reserve(list.names.size());
  for (const std::string& name : list.names) textures.push_back({name + ".BM"});
  return textures;
}

}  // namespace levelconv
