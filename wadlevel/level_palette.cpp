#include "wadlevel/level_palette.h"

#include "pictures/game_palette.h"
#include "pictures/sprite_pictures.h"

namespace wadlevel {
namespace {

constexpr size_t kPaletteBytes = 768;
constexpr uint8_t kMaxLevel = 63;

}  // namespace

std::vector<host::Colour> ReadLevelPalette(const host::ByteView& file, const std::string& name) {
  if (file.size() != kPaletteBytes)
    throw pictures::BadInput(name +
                             ": a level's palette is 768 bytes (256 colours of three 6-bit "
                             "levels), the file holds " +
                             std::to_string(file.size()));
  for (size_t i = 0; i < kPaletteBytes; ++i)
    if (file.data()[i] > kMaxLevel)
      throw pictures::BadInput(name + ": entry " + std::to_string(i / 3) + " has the level " +
                               std::to_string(file.data()[i]) +
                               ", above 63: not a palette of 6-bit levels");
  return pictures::ReadPalette(file, name);
}

}  // namespace wadlevel
