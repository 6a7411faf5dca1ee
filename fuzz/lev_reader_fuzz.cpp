// The LEV reader on any text, and a level it accepts drawn into a small picture: no
// input may crash it, hang it or take memory out of proportion to its size.
#include <cstdint>
#include <string_view>

#include "level/lev_reader.h"
#include "levpng/level_picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  level::LevLevel level;
  try {
    level = level::ReadLevel(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const level::TextError&) {
    return 0;
  }
  levpng::LevelPicture picture(levpng::kMinPictureSize);
  const int marked = level.sectors.empty() ? -1 : static_cast<int>(size % level.sectors.size());
  levpng::DrawLevel(level, {levpng::kMinPictureSize, marked}, picture);
  levpng::PictureWarnings(level);
  return 0;
}
