// The LEV reader on any text: its lenient read, whose records may hold wall vertices
// outside their sector, walked into loops and tested for a point; and a level that the
// strict read accepts drawn into a small picture. No input may crash it, hang it or
// take memory out of proportion to its size.
#include <cstdint>
#include <string_view>

#include "level/lev_reader.h"
#include "level/sector_loops.h"
#include "levpng/level_picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const level::LevRead read = level::ReadLevelLeniently(text);
  level::SectorLoopWalker walker;
  for (const level::LevSector& s : read.level.sectors) {
    walker.Walk(s);
    level::SectorContains(s, 0.5, 0.5);
  }
  if (!read.faults.Empty()) return 0;
  const level::LevLevel& level = read.level;
  levpng::LevelPicture picture(levpng::kMinPictureSize);
  const int marked = level.sectors.empty() ? -1 : static_cast<int>(size % level.sectors.size());
  levpng::DrawLevel(level, {levpng::kMinPictureSize, marked}, picture);
  levpng::PictureWarnings(level);
  return 0;
}
