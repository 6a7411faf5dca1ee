// The LEV reader on any text, and a level it accepts drawn into a small picture: no
// input may crash it, hang it or take memory out of proportion to its size.
#include <cstdint>
#include <string_view>

#include "levelconv/lev_reader.h"
#include "levelconv/level_picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  levelconv::LevLevel level;
  try {
    level = levelconv::ReadLevel(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const levelconv::LevReadError&) {
    return 0;
  }
  levelconv::LevelPicture picture(levelconv::kMinPictureSize);
  const int marked = level.sectors.empty() ? -1 : static_cast<int>(size % level.sectors.size());
  levelconv::DrawLevel(level, {levelconv::kMinPictureSize, marked}, picture);
  levelconv::PictureWarnings(level);
  return 0;
}
