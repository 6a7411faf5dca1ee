#include "levpng/level_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "level/sector_loops.h"
#include "levpng/glyph_label.h"
#include "levpng/level_marks.h"

namespace levpng {
namespace {

constexpr uint32_t kLowFloorColour = 0x1e3250;
constexpr uint32_t kHighFloorColour = 0x9a8a5a;
constexpr uint32_t kSolidWallColour = 0xf0ead2;
constexpr uint32_t kAdjoinColour = 0x8090a8;
constexpr double kAdjoinAlpha = 0.6;
constexpr uint32_t kMarkedWallColour = 0xff8a5c;
constexpr uint32_t kScaleBarColour = 0xe6e6e6;
constexpr double kEmptySpan = 64;

void SetColour(cairo_t* cr, uint32_t rgb, double alpha = 1) {
  cairo_set_source_rgba(cr, ((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0,
                        (rgb & 0xff) / 255.0, alpha);
}

// The level's distinct floor altitudes, highest floor last. A sector's shade follows
// the rank of its floor among them rather than the altitude itself, so that one deep
// pit or high tower does not press every other floor into one shade.
class FloorRanks {
 public:
  explicit FloorRanks(const level::LevLevel& level) {
    for (const level::LevSector& s : level.sectors) altitudes_.push_back(s.floorAltitude);
    // Altitudes grow downwards: the highest floor has the smallest altitude.
    std::sort(altitudes_.begin(), altitudes_.end(), std::greater<>());
    altitudes_.erase(std::unique(altitudes_.begin(), altitudes_.end()), altitudes_.end());
  }

  // 0 for the lowest floor, 1 for the highest, 0.5 when all are level.
  double ShareOf(double altitude) const {
    if (altitudes_.size() < 2) return 0.5;
    auto at = std::lower_bound(altitudes_.begin(), altitudes_.end(), altitude, std::greater<>());
    return static_cast<double>(at - altitudes_.begin()) /
           static_cast<double>(altitudes_.size() - 1);
  }

 private:
  std::vector<double> altitudes_;
};

// The sector's walls joined into closed loops, each a sub-path; the fill of the loops
// under the even-odd rule is the sector's. False (and no path) when a loop does not
// close through the vertex numbers.
bool LoopPath(cairo_t* cr, const MapLayout& layout, const level::LevSector& s,
              level::SectorLoopWalker& walker) {
  const level::SectorLoops& loops = walker.Walk(s);
  if (!loops.closed) return false;
  for (size_t i = 0; i < loops.LoopCount(); ++i) {
    cairo_new_sub_path(cr);
    for (size_t k = loops.starts[i]; k < loops.starts[i + 1]; ++k) {
      const level::LevVertex& p = s.vertices[static_cast<size_t>(loops.vertices[k])];
      cairo_line_to(cr, layout.PixelX(p.x), layout.PixelY(p.z));
    }
    cairo_close_path(cr);
  }
  return true;
}

// Each wall adds the triangle it spans with a fixed point of the sector. Under the
// even-odd rule the edges to that point cancel in pairs wherever the walls form closed
// loops, so the fill is that of the loops, whatever the walls' order, direction and
// vertex numbers. Slower to fill than LoopPath: the long edges cross many rows.
void FanPath(cairo_t* cr, const MapLayout& layout, const level::LevSector& s) {
  const level::LevVertex& o = s.vertices[static_cast<size_t>(s.walls[0].left)];
  const double ox = layout.PixelX(o.x), oy = layout.PixelY(o.z);
  for (const level::LevWall& w : s.walls) {
    const level::LevVertex& a = s.vertices[static_cast<size_t>(w.left)];
    const level::LevVertex& b = s.vertices[static_cast<size_t>(w.right)];
    cairo_move_to(cr, ox, oy);
    cairo_line_to(cr, layout.PixelX(a.x), layout.PixelY(a.z));
    cairo_line_to(cr, layout.PixelX(b.x), layout.PixelY(b.z));
    cairo_close_path(cr);
  }
}

void SectorPath(cairo_t* cr, const MapLayout& layout, const level::LevSector& s,
                level::SectorLoopWalker& walker) {
  if (s.walls.empty()) return;
  if (!LoopPath(cr, layout, s, walker)) FanPath(cr, layout, s);
}

// Whether the wall is drawn as a line of this sector. A wall with an adjoin whose
// other side points back is drawn once, from the sector of the lower number.
bool DrawnHere(const level::LevLevel& level, size_t sector, const level::LevWall& w) {
  if (w.adjoin < 0 || static_cast<size_t>(w.adjoin) >= level.sectors.size() ||
      static_cast<size_t>(w.adjoin) >= sector)
    return true;
  const level::LevSector& other = level.sectors[static_cast<size_t>(w.adjoin)];
  if (w.mirror < 0 || static_cast<size_t>(w.mirror) >= other.walls.size()) return true;
  return static_cast<size_t>(other.walls[static_cast<size_t>(w.mirror)].adjoin) != sector;
}

// The walls of one kind (with an adjoin or without) of one sector as line segments.
void WallLines(cairo_t* cr, const MapLayout& layout, const level::LevLevel& level, size_t sector,
               bool adjoined) {
  const level::LevSector& s = level.sectors[sector];
  for (const level::LevWall& w : s.walls) {
    if ((w.adjoin >= 0) != adjoined || !DrawnHere(level, sector, w)) continue;
    const level::LevVertex& a = s.vertices[static_cast<size_t>(w.left)];
    const level::LevVertex& b = s.vertices[static_cast<size_t>(w.right)];
    cairo_move_to(cr, layout.PixelX(a.x), layout.PixelY(a.z));
    cairo_line_to(cr, layout.PixelX(b.x), layout.PixelY(b.z));
  }
}

std::string UnitsText(double units) {
  char text[32];
  std::snprintf(text, sizeof text, "%g units", units);
  return text;
}

void DrawScaleBar(cairo_t* cr, const MapLayout& layout, int size) {
  const int k = layout.labelPixel;
  const double units = ScaleBarUnits(layout, size);
  const double length = std::round(units * layout.scale);
  const double x0 = layout.margin;
  const double y = size - layout.margin - GlyphLabelHeight(k) / 2.0;
  SetColour(cr, kScaleBarColour);
  cairo_set_line_width(cr, 2 * k);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_move_to(cr, x0, y);
  cairo_line_to(cr, x0 + length, y);
  cairo_stroke(cr);
  cairo_set_line_width(cr, k);
  for (double x : {x0 + k / 2.0, x0 + length - k / 2.0}) {
    cairo_move_to(cr, x, y - 4 * k);
    cairo_line_to(cr, x, y + 4 * k);
  }
  cairo_stroke(cr);
  DrawGlyphLabel(cr, UnitsText(units), static_cast<int>(x0 + length) + 6 * k,
                 size - layout.margin - GlyphLabelHeight(k), k);
}

}  // namespace

uint32_t FloorColour(double share) {
  share = std::clamp(share, 0.0, 1.0);
  uint32_t rgb = 0;
  for (int shift : {16, 8, 0}) {
    const double low = (kLowFloorColour >> shift) & 0xff;
    const double high = (kHighFloorColour >> shift) & 0xff;
    rgb |= static_cast<uint32_t>(std::lround(low + (high - low) * share)) << shift;
  }
  return rgb;
}

LevelExtent ExtentOf(const level::LevLevel& level) {
  LevelExtent e;
  for (const level::LevSector& s : level.sectors) {
    for (const level::LevVertex& v : s.vertices) {
      if (e.empty) {
        e.minX = e.maxX = v.x;
        e.minZ = e.maxZ = v.z;
        e.empty = false;
        continue;
      }
      e.minX = std::min(e.minX, v.x);
      e.maxX = std::max(e.maxX, v.x);
      e.minZ = std::min(e.minZ, v.z);
      e.maxZ = std::max(e.maxZ, v.z);
    }
  }
  return e;
}

MapLayout LayoutFor(const LevelExtent& extent, int size) {
  MapLayout l;
  l.margin = std::max(8, static_cast<int>(std::lround(size * 0.03)));
  l.labelPixel = std::max(1, size / 512);
  const double width = size - 2.0 * l.margin;
  const double height = size - 2.0 * l.margin - GlyphLabelHeight(l.labelPixel) - l.margin / 2.0;
  double minX = extent.minX, maxX = extent.maxX, minZ = extent.minZ, maxZ = extent.maxZ;
  double spanX = maxX - minX, spanZ = maxZ - minZ;
  if (spanX <= 0 && spanZ <= 0) {
    const double cx = minX, cz = minZ;
    minX = cx - kEmptySpan / 2;
    maxZ = cz + kEmptySpan / 2;
    spanX = spanZ = kEmptySpan;
  }
  l.scale = std::min(spanX > 0 ? width / spanX : HUGE_VAL, spanZ > 0 ? height / spanZ : HUGE_VAL);
  l.minX = minX;
  l.maxZ = maxZ;
  l.left = l.margin + (width - spanX * l.scale) / 2;
  l.top = l.margin + (height - spanZ * l.scale) / 2;
  return l;
}

double ScaleBarUnits(const MapLayout& layout, int size) {
  const double wanted = (size - 2.0 * layout.margin) / 4 / layout.scale;
  const double power = std::pow(10.0, std::floor(std::log10(wanted)));
  for (double step : {5.0, 2.0, 1.0})
    if (step * power <= wanted) return step * power;
  return power;
}

LevelPicture::LevelPicture(int size)
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, size, size)), size_(size) {}

LevelPicture::~LevelPicture() {
  cairo_surface_destroy(surface_);
}

bool LevelPicture::Ok() const {
  return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS;
}

uint32_t LevelPicture::Pixel(int x, int y) const {
  if (!Ok() || x < 0 || y < 0 || x >= size_ || y >= size_) return 0;
  cairo_surface_flush(surface_);
  const unsigned char* row = cairo_image_surface_get_data(surface_) +
                             static_cast<size_t>(y) * cairo_image_surface_get_stride(surface_);
  uint32_t px;
  std::copy_n(row + static_cast<size_t>(x) * 4, 4, reinterpret_cast<unsigned char*>(&px));
  return px & 0xffffff;
}

std::vector<std::string> PictureWarnings(const level::LevLevel& level) {
  if (level.sectors.empty()) return {"the level has no sectors"};
  for (const level::LevSector& s : level.sectors)
    if (!s.walls.empty()) return {};
  return {"the level's sectors have no walls"};
}

bool DrawLevel(const level::LevLevel& level, const PictureOptions& options, LevelPicture& picture) {
  const int size = picture.Size();
  const MapLayout layout = LayoutFor(ExtentOf(level), size);
  cairo_t* cr = cairo_create(picture.Surface());
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);
  SetColour(cr, kBackgroundColour);
  cairo_paint(cr);

  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  const FloorRanks ranks(level);
  level::SectorLoopWalker walker;
  for (const level::LevSector& s : level.sectors) {
    SetColour(cr, FloorColour(ranks.ShareOf(s.floorAltitude)));
    SectorPath(cr, layout, s, walker);
    cairo_fill(cr);
  }
  const level::LevSector* marked =
      options.markedSector >= 0 && options.markedSector < static_cast<int>(level.sectors.size())
          ? &level.sectors[static_cast<size_t>(options.markedSector)]
          : nullptr;
  if (options.marks) {
    SetColour(cr, kExitSectorColour);
    for (int s : options.marks->exitSectors) {
      SectorPath(cr, layout, level.sectors[static_cast<size_t>(s)], walker);
      cairo_fill(cr);
    }
  }
  if (marked) {
    SetColour(cr, kMarkedSectorColour);
    SectorPath(cr, layout, *marked, walker);
    cairo_fill(cr);
  }

  const double solid = std::max(1.0, size / 640.0);
  for (bool adjoined : {true, false}) {
    for (size_t i = 0; i < level.sectors.size(); ++i) WallLines(cr, layout, level, i, adjoined);
    // Square ends close the corners of the bright lines; the thin ones need none.
    if (adjoined) {
      SetColour(cr, kAdjoinColour, kAdjoinAlpha);
      cairo_set_line_width(cr, std::max(0.5, solid / 2));
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    } else {
      SetColour(cr, kSolidWallColour);
      cairo_set_line_width(cr, solid);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    }
    cairo_stroke(cr);
  }
  if (marked) {
    for (const level::LevWall& w : marked->walls) {
      const level::LevVertex& a = marked->vertices[static_cast<size_t>(w.left)];
      const level::LevVertex& b = marked->vertices[static_cast<size_t>(w.right)];
      cairo_move_to(cr, layout.PixelX(a.x), layout.PixelY(a.z));
      cairo_line_to(cr, layout.PixelX(b.x), layout.PixelY(b.z));
    }
    SetColour(cr, kMarkedWallColour);
    cairo_set_line_width(cr, solid * 1.5);
    cairo_stroke(cr);
  }

  if (options.marks) DrawMarks(cr, layout, *options.marks, size);
  DrawScaleBar(cr, layout, size);
  const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  cairo_surface_flush(picture.Surface());
  return drawn;
}

}  // namespace levpng
