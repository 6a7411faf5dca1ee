// The map picture: where the level lands, what each sector and wall looks like, islands
// left open, the scale bar, empty levels, and every Freedoom map drawn without a
// warning.
#include "levpng/level_picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "levpng/glyph_label.h"
#include "support/freedoom_maps.h"
#include "support/gorvex_in_process.h"
#include "support/run_program.h"

namespace {

using levpng::LevelPicture;
using level::LevLevel;
using levpng::MapLayout;

struct Point {
  double x, z;
};

// A sector block of LEV text: its loops, each a closed list of points; every wall
// gets the adjoin given for its loop. With shareVertices false every wall has vertices
// of its own, so that no loop closes through the vertex numbers.
struct Loop {
  std::vector<Point> points;
  int adjoin = -1;
};

std::string SectorText(int number, double floor, const std::vector<Loop>& loops,
                       bool shareVertices = true) {
  std::string vertices, walls;
  int nv = 0, nw = 0;
  auto vertex = [&](Point p) {
    vertices += "  X: " + std::to_string(p.x) + " Z: " + std::to_string(p.z) + "\n";
    return nv++;
  };
  for (const Loop& loop : loops) {
    const int base = nv;
    if (shareVertices)
      for (Point p : loop.points) vertex(p);
    const int n = static_cast<int>(loop.points.size());
    for (int i = 0; i < n; ++i) {
      int a = base + i, b = base + (i + 1) % n;
      if (!shareVertices) {
        a = vertex(loop.points[static_cast<size_t>(i)]);
        b = vertex(loop.points[static_cast<size_t>((i + 1) % n)]);
      }
      walls += "  WALL LEFT: " + std::to_string(a) + " RIGHT: " + std::to_string(b) +
               " ADJOIN: " + std::to_string(loop.adjoin) + " MIRROR: 0\n";
      ++nw;
    }
  }
  return "SECTOR " + std::to_string(number) + "\n FLOOR ALTITUDE " + std::to_string(floor) +
         "\n VERTICES " + std::to_string(nv) + "\n" + vertices + " WALLS " + std::to_string(nw) +
         "\n" + walls;
}

std::vector<Point> Square(double x0, double z0, double x1, double z1) {
  return {{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}};
}

// A room of 100 x 100 units (sector 0, floor 0) with two squares inside: a pillar at
// 40..60 that belongs to no sector, and sector 1 at 70..90, floor 2 units higher, whose
// walls adjoin the room. The pillar's walls run the same way as the room's, the inner
// sector's the other way: the even-odd rule must open both.
std::string IslandLevel(bool shareVertices = true) {
  std::vector<Point> pillar = Square(40, 40, 60, 60);
  std::vector<Point> inner = Square(70, 70, 90, 90);
  std::vector<Point> innerReversed(inner.rbegin(), inner.rend());
  return "LEV 2.1\nNUMSECTORS 2\n" +
         SectorText(0, 0, {{Square(0, 0, 100, 100)}, {pillar}, {innerReversed, 1}}, shareVertices) +
         SectorText(1, -2, {{inner, 0}}, shareVertices);
}

int Luminance(uint32_t rgb) {
  return static_cast<int>(((rgb >> 16) & 0xff) * 3 + ((rgb >> 8) & 0xff) * 6 + (rgb & 0xff)) / 10;
}

struct Drawn {
  LevLevel level;
  MapLayout layout;
  std::unique_ptr<LevelPicture> picture;
  uint32_t At(double x, double z) const {
    return picture->Pixel(static_cast<int>(layout.PixelX(x)), static_cast<int>(layout.PixelY(z)));
  }
};

Drawn Draw(const std::string& text, levpng::PictureOptions options = {}) {
  Drawn d;
  d.level = level::ReadLevel(text);
  d.layout = levpng::LayoutFor(levpng::ExtentOf(d.level), options.size);
  d.picture = std::make_unique<LevelPicture>(options.size);
  EXPECT_TRUE(d.picture->Ok());
  EXPECT_TRUE(levpng::DrawLevel(d.level, options, *d.picture));
  return d;
}

TEST(LevelPicture, IslandsStayOpenInsideTheirSectorsFill) {
  for (bool share : {true, false}) {
    SCOPED_TRACE(share ? "loops through vertex numbers" : "walls without shared vertices");
    Drawn d = Draw(IslandLevel(share));
    const uint32_t low = levpng::FloorColour(0), high = levpng::FloorColour(1);
    ASSERT_NE(low, high);
    for (Point p : std::vector<Point>{{20, 20}, {50, 20}, {20, 80}, {65, 50}, {95, 95}})
      EXPECT_EQ(d.At(p.x, p.z), low) << p.x << "," << p.z;
    for (Point p : std::vector<Point>{{45, 45}, {50, 50}, {55, 58}})
      EXPECT_EQ(d.At(p.x, p.z), levpng::kBackgroundColour) << p.x << "," << p.z;
    for (Point p : std::vector<Point>{{75, 75}, {80, 80}, {88, 72}})
      EXPECT_EQ(d.At(p.x, p.z), high) << p.x << "," << p.z;
    EXPECT_EQ(d.At(-5, 50), levpng::kBackgroundColour);
  }
}

TEST(LevelPicture, WallsWithoutAdjoinAreBrightAndAdjoinsDim) {
  Drawn d = Draw(IslandLevel());
  const int fill = Luminance(levpng::FloorColour(0));
  const int solid = Luminance(d.At(0, 50));    // the room's outer wall
  const int pillar = Luminance(d.At(40, 50));  // the pillar's, also without adjoin
  const int adjoin = Luminance(d.At(70, 80));  // between the room and sector 1
  EXPECT_GT(solid, 180);
  EXPECT_GT(pillar, 180);
  EXPECT_GT(adjoin, fill + 10);
  EXPECT_LT(adjoin, solid - 60);
}

TEST(LevelPicture, TheMarkedSectorStandsOut) {
  Drawn d = Draw(IslandLevel(), {1024, 1});
  EXPECT_EQ(d.At(80, 80), levpng::kMarkedSectorColour);
  EXPECT_EQ(d.At(20, 20), levpng::FloorColour(0));
  Drawn room = Draw(IslandLevel(), {1024, 0});
  EXPECT_EQ(room.At(20, 20), levpng::kMarkedSectorColour);
  EXPECT_EQ(room.At(50, 50), levpng::kBackgroundColour);
  EXPECT_EQ(room.At(80, 80), levpng::FloorColour(1));
}

TEST(LevelPicture, FitsTheLevelIntoTheSquareWithItsAspectAndZUp) {
  struct Case {
    levpng::LevelExtent extent;
    int size;
  } cases[] = {
      {{0, 200, 0, 100, false}, 1024},      // wide
      {{-10, 10, -500, 300, false}, 1024},  // tall
      {{-4000, 4000, -4000, 4000, false}, 64},
      {{5, 5, 7, 7, false}, 256},  // one point
      {{}, 512},                   // no vertices
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.extent.minX) + ".." + std::to_string(c.extent.maxX) + " at " +
                 std::to_string(c.size));
    MapLayout l = levpng::LayoutFor(c.extent, c.size);
    const double m = l.margin, bottom = c.size - m - levpng::GlyphLabelHeight(l.labelPixel);
    const double x0 = l.PixelX(c.extent.minX), x1 = l.PixelX(c.extent.maxX);
    const double top = l.PixelY(c.extent.maxZ), low = l.PixelY(c.extent.minZ);
    EXPECT_GE(x0, m - 1e-9);
    EXPECT_LE(x1, c.size - m + 1e-9);
    EXPECT_GE(top, m - 1e-9);
    EXPECT_LT(low, bottom);
    EXPECT_LE(top, low);  // +Z up
    // Centred across, and filling the width or the height.
    EXPECT_NEAR(x0 - m, c.size - m - x1, 1e-6);
    const double w = c.extent.maxX - c.extent.minX, h = c.extent.maxZ - c.extent.minZ;
    if (w > 0 || h > 0) {
      const bool fillsWidth = std::fabs((x1 - x0) - (c.size - 2 * m)) < 1e-6;
      const bool fillsHeight = std::fabs((low - top) - (bottom - m - m / 2.0)) < 1e-6;
      EXPECT_TRUE(fillsWidth || fillsHeight);
    } else {
      EXPECT_NEAR(l.scale * 64, c.size - 2 * m, (c.size - 2 * m) * 0.5);
    }
    // The scale bar: 1, 2 or 5 times a power of ten, a tenth to a quarter of the width.
    const double units = levpng::ScaleBarUnits(l, c.size);
    const double mantissa = units / std::pow(10.0, std::floor(std::log10(units) + 1e-9));
    EXPECT_TRUE(std::fabs(mantissa - 1) < 1e-9 || std::fabs(mantissa - 2) < 1e-9 ||
                std::fabs(mantissa - 5) < 1e-9)
        << units;
    const double px = units * l.scale, width = c.size - 2.0 * m;
    EXPECT_LE(px, width / 4 + 1e-6);
    EXPECT_GT(px, width / 10);
  }
}

// The label is the kit's font at whole pixels: glyph pixels have the bar's colour
// exactly, and the label's text is the bar's length.
TEST(LevelPicture, ScaleBarIsLabelledInLevelUnits) {
  Drawn d = Draw(IslandLevel(), {512, -1});
  const MapLayout& l = d.layout;
  const double units = levpng::ScaleBarUnits(l, 512);
  EXPECT_EQ(units, 20);  // 100 units across about 470 pixels
  const int length = static_cast<int>(std::lround(units * l.scale));
  const int k = l.labelPixel;
  const int labelX = l.margin + length + 6 * k;
  const int labelY = 512 - l.margin - levpng::GlyphLabelHeight(k);
  // The label drawn alone into a picture of its own must match the picture's pixels.
  LevelPicture alone(512);
  cairo_t* cr = cairo_create(alone.Surface());
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  levpng::DrawGlyphLabel(cr, "20 units", labelX, labelY, k);
  cairo_destroy(cr);
  int glyphPixels = 0;
  const uint32_t bar =
      d.picture->Pixel(l.margin + length / 2, 512 - l.margin - levpng::GlyphLabelHeight(k) / 2);
  EXPECT_GT(Luminance(bar), 200);
  for (int y = labelY; y < labelY + levpng::GlyphLabelHeight(k); ++y)
    for (int x = labelX; x < labelX + levpng::GlyphLabelWidth("20 units", k); ++x) {
      const bool glyph = alone.Pixel(x, y) == 0xffffff;
      glyphPixels += glyph;
      EXPECT_EQ(d.picture->Pixel(x, y), glyph ? bar : levpng::kBackgroundColour)
          << x << "," << y;
      if (HasFailure()) return;
    }
  EXPECT_GT(glyphPixels, 60);
}

TEST(LevelPicture, EmptyLevelsGiveTheScaleBarAndAWarning) {
  struct Case {
    const char* name;
    std::string text;
    const char* warning;  // "" for none
  } cases[] = {
      {"no sectors", "LEV 2.1\nNUMSECTORS 0\n", "the level has no sectors"},
      {"sectors without walls",
       "LEV 2.1\nNUMSECTORS 2\nSECTOR 0\nVERTICES 1\nX: 3 Z: 4\nWALLS 0\nSECTOR 1\nVERTICES 0\n"
       "WALLS 0\n",
       "the level's sectors have no walls"},
      {"a level", IslandLevel(), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Drawn d = Draw(c.text, {256, -1});
    std::vector<std::string> warnings = levpng::PictureWarnings(d.level);
    if (*c.warning == 0) {
      EXPECT_TRUE(warnings.empty());
      continue;
    }
    EXPECT_EQ(warnings, std::vector<std::string>{c.warning});
    // Nothing but the scale bar below the map area.
    int drawn = 0;
    const int strip = 256 - d.layout.margin - levpng::GlyphLabelHeight(d.layout.labelPixel);
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) {
        if (d.picture->Pixel(x, y) == levpng::kBackgroundColour) continue;
        ++drawn;
        EXPECT_GE(y, strip - 4 * d.layout.labelPixel) << x << "," << y;
        if (HasFailure()) return;
      }
    EXPECT_GT(drawn, 100);
  }
}

TEST(LevelPicture, FloorShadesRunFromLowToHigh) {
  EXPECT_LT(Luminance(levpng::FloorColour(0)), Luminance(levpng::FloorColour(0.5)));
  EXPECT_LT(Luminance(levpng::FloorColour(0.5)), Luminance(levpng::FloorColour(1)));
  EXPECT_EQ(levpng::FloorColour(-3), levpng::FloorColour(0));
  EXPECT_EQ(levpng::FloorColour(7), levpng::FloorColour(1));
  // One floor height: the middle shade.
  Drawn d = Draw("LEV 2.1\nNUMSECTORS 1\n" + SectorText(0, -5, {{Square(0, 0, 10, 10)}}));
  EXPECT_EQ(d.At(5, 5), levpng::FloorColour(0.5));
}

// ---- every Freedoom map ----

class FreedoomPicture : public ::testing::TestWithParam<testing_support::MapCase> {};

TEST_P(FreedoomPicture, DrawsWithoutAWarning) {
  const testing_support::MapCase& c = GetParam();
  const std::string path = c.Path();
  ASSERT_TRUE(testing_support::FileExistsOnHost(path)) << path << " (package freedoom) is missing";
  auto run = testing_support::ConvertInProcess(c.Arguments());
  ASSERT_EQ(run.status, 0) << run.console;
  Drawn d = Draw(run.level);
  EXPECT_TRUE(d.level.warnings.empty());
  EXPECT_TRUE(levpng::PictureWarnings(d.level).empty());
  // A map covers a part of its picture, and the floor shades are not all one.
  int covered = 0, shades = 0;
  std::vector<bool> seen(1 << 24);
  for (int y = 0; y < 1024; y += 4)
    for (int x = 0; x < 1024; x += 4) {
      uint32_t p = d.picture->Pixel(x, y);
      covered += p != levpng::kBackgroundColour;
      shades += !seen[p];
      seen[p] = true;
    }
  EXPECT_GT(covered, 256 * 256 / 50);  // some maps have far-flung parts
  EXPECT_GT(shades, 8);
}

INSTANTIATE_TEST_SUITE_P(AllMaps, FreedoomPicture,
                         ::testing::ValuesIn(testing_support::AllFreedoomMaps()),
                         testing_support::MapCaseName);

}  // namespace
