// A level drawn as a top-down map: the whole level fitted into a square picture with a
// margin, aspect kept, +Z up; each sector filled by the even-odd rule over its walls
// (so that islands stay open) in a shade that follows its floor altitude; walls
// without an adjoin as bright lines, walls with one as thin dim lines; a scale bar in
// level units below the map.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

#include "level/lev_reader.h"

namespace levpng {

constexpr int kDefaultPictureSize = 1024;
constexpr int kMinPictureSize = 64;
// 256 MiB of pixels at most.
constexpr int kMaxPictureSize = 8192;

// Colours as 0xRRGGBB.
constexpr uint32_t kBackgroundColour = 0x14181e;
constexpr uint32_t kMarkedSectorColour = 0xd8482e;

// The fill of a sector whose floor lies at share of the way up the level's distinct
// floor altitudes (0 the lowest floor, 1 the highest; 0.5 when all floors are level).
uint32_t FloorColour(double share);

struct LevelExtent {
  double minX = 0, maxX = 0, minZ = 0, maxZ = 0;
  bool empty = true;  // no vertices at all
};

// Over every vertex of every sector.
LevelExtent ExtentOf(const level::LevLevel& level);

// Where level coordinates land in a picture of a given size.
struct MapLayout {
  double scale = 1;  // pixels per level unit
  double left = 0;   // the pixel column of minX
  double top = 0;    // the pixel row of maxZ
  double minX = 0, maxZ = 0;
  int margin = 0;
  int labelPixel = 1;  // the size of a font pixel in the scale bar's label

  double PixelX(double x) const { return left + (x - minX) * scale; }
  double PixelY(double z) const { return top + (maxZ - z) * scale; }
};

// An extent without size (no vertices, or all at one point) is drawn as 64 units
// around its point.
MapLayout LayoutFor(const LevelExtent& extent, int size);

// The scale bar's length in level units: 1, 2 or 5 times a power of ten, about a
// quarter of the map's width.
double ScaleBarUnits(const MapLayout& layout, int size);

struct LevelMarks;  // level_marks.h

struct PictureOptions {
  int size = kDefaultPictureSize;
  int markedSector = -1;  // index into the level's sectors; -1 for none
  // The player, enemies, items and exit sectors drawn over the map; none when null.
  const LevelMarks* marks = nullptr;
};

// A size x size RGB picture held by cairo.
class LevelPicture {
 public:
  explicit LevelPicture(int size);
  ~LevelPicture();
  LevelPicture(const LevelPicture&) = delete;
  LevelPicture& operator=(const LevelPicture&) = delete;

  cairo_surface_t* Surface() const { return surface_; }
  int Size() const { return size_; }
  bool Ok() const;                     // false when cairo could not allocate the pixels
  uint32_t Pixel(int x, int y) const;  // 0xRRGGBB

 private:
  cairo_surface_t* surface_;
  int size_;
};

// What a drawable level is worth a warning for: no sectors, or sectors without walls.
std::vector<std::string> PictureWarnings(const level::LevLevel& level);

// False when cairo failed part-way (it then draws nothing more), e.g. out of memory.
bool DrawLevel(const level::LevLevel& level, const PictureOptions& options, LevelPicture& picture);

}  // namespace levpng
