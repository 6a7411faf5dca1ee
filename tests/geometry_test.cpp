// DOOM sectors to DF sectors: walls, adjoins and mirrors, vertex lists, flags and
// texture indices, on maps built here.
#include "levelconv/geometry.h"

#include <gtest/gtest.h>

#include "support/gorvex_in_process.h"
#include "support/lev_check.h"
#include "support/run_program.h"
#include "tools/samples/wad_writer.h"

namespace {

using samples::WadMap;
using samples::WadSector;
using testing_support::LevFile;
using testing_support::LevWall;

struct Converted {
  std::string level;
  LevFile file;
  int64_t windowReads = 0;
};

Converted Convert(const WadMap& map, bool keep = false) {
  auto c = testing_support::ConvertMapInProcess(map, keep);
  EXPECT_EQ(c.status, 0) << c.console;
  Converted out{c.level, {}, c.windowReads};
  for (const std::string& p : testing_support::CheckLevel(c.level, &out.file)) ADD_FAILURE() << p;
  return out;
}

// The text of sector s's block.
std::string Block(const std::string& level, int s) {
  size_t from = level.find("SECTOR " + std::to_string(s) + "\r\n");
  size_t to = level.find("SECTOR " + std::to_string(s + 1) + "\r\n");
  return from == std::string::npos ? "" : level.substr(from, to - from);
}

void ExpectLinks(const LevWall& w, int adjoin, int mirror) {
  EXPECT_EQ(w.adjoin, adjoin);
  EXPECT_EQ(w.mirror, mirror);
  EXPECT_EQ(w.walk, adjoin);
}

// Two rooms side by side. Room 0: linedefs 0, 1, 3 and the right side of the shared
// linedef 2; room 1: the left side of 2, then 4, 5, 6.
WadMap TwoRooms() {
  WadMap m;
  int16_t s0 = m.AddSector(), s1 = m.AddSector();
  int16_t a0 = m.AddVertex(0, 0), a1 = m.AddVertex(0, 64), a2 = m.AddVertex(64, 64),
          a3 = m.AddVertex(64, 0), b1 = m.AddVertex(128, 64), b2 = m.AddVertex(128, 0);
  m.AddLine(a0, a1, s0);
  m.AddLine(a1, a2, s0);
  m.AddLine(a2, a3, s0, s1, 4, "-");
  m.AddLine(a3, a0, s0);
  m.AddLine(a2, b1, s1);
  m.AddLine(b1, b2, s1);
  m.AddLine(b2, a3, s1);
  return m;
}

TEST(Geometry, OneAndTwoSidedWalls) {
  Converted c = Convert(TwoRooms());
  ASSERT_EQ(c.file.sectors.size(), 2u);
  const auto& w0 = c.file.sectors[0].walls;
  const auto& w1 = c.file.sectors[1].walls;
  ASSERT_EQ(w0.size(), 4u);
  ASSERT_EQ(w1.size(), 4u);
  ExpectLinks(w0[0], -1, -1);
  ExpectLinks(w0[2], 1, 0);
  ExpectLinks(w1[0], 0, 2);
  ExpectLinks(w1[1], -1, -1);
  // A left side runs from the linedef's end to its start; vertices are listed in the
  // order of first use, the linedef's start first.
  EXPECT_EQ(w1[0].left, 1);
  EXPECT_EQ(w1[0].right, 0);
  EXPECT_NE(Block(c.level, 1)
                .find(" VERTICES 4\r\n  X: 8.00 Z: 8.00\r\n  X: 8.00 Z: 0.00\r\n"
                      "  X: 16.00 Z: 8.00\r\n  X: 16.00 Z: 0.00\r\n"),
            std::string::npos)
      << Block(c.level, 1);
  EXPECT_EQ(w0[2].firstFlags, 0u);  // two-sided, with no middle texture
  EXPECT_EQ(w0[2].thirdFlags, 0u);
  EXPECT_EQ(w0[0].thirdFlags, 2u);  // impassable
}

TEST(Geometry, BothSidesInOneSectorGiveTwoWallsThatMirrorEachOther) {
  WadMap m = TwoRooms();
  m.sidedefs[static_cast<size_t>(m.linedefs[2].left)].sector = 0;
  for (int j = 4; j <= 6; ++j) m.sidedefs[static_cast<size_t>(m.linedefs[j].right)].sector = 0;
  Converted c = Convert(m);
  const auto& w = c.file.sectors[0].walls;
  ASSERT_EQ(w.size(), 8u);
  EXPECT_EQ(c.file.sectors[1].walls.size(), 0u);
  ExpectLinks(w[2], 0, 3);  // the right side's wall first
  ExpectLinks(w[3], 0, 2);
  EXPECT_EQ(w[2].left, w[3].right);
  EXPECT_EQ(w[2].right, w[3].left);
  EXPECT_EQ(c.file.sectors[0].vertices.size(), 6u);
}

TEST(Geometry, DoorsAndSky) {
  WadMap m = TwoRooms();
  m.linedefs[2].special = 1;  // room 1 is on its left: a door
  m.linedefs[4].special = 1;  // room 1 on its right only: changes nothing
  m.linedefs[4].left = m.AddSidedef(1);
  m.linedefs[6].special = 1;
  m.linedefs[6].left = m.AddSidedef(1);  // room 1 again on the left: still one change
  m.sectors[0].ceilingTexture = "F_SKY1";
  Converted c = Convert(m);
  EXPECT_EQ(c.file.sectors[0].flags, 9u);
  EXPECT_EQ(c.file.sectors[1].flags, 2u);
  EXPECT_NE(Block(c.level, 0)
                .find(" CEILING TEXTURE    1    0.00    0.00  2\r\n"
                      " CEILING ALTITUDE -16.00\r\n"),
            std::string::npos);
  EXPECT_NE(Block(c.level, 1)
                .find(" CEILING TEXTURE    0    0.00    0.00  2\r\n"
                      " CEILING ALTITUDE -24.00\r\n"),
            std::string::npos);
  m.sectors[1].ceilingTexture = "F_SKY1";
  c = Convert(m);
  EXPECT_EQ(c.file.sectors[1].flags, 11u);
  EXPECT_EQ(c.file.sectors[1].floorTexture, 0);
  EXPECT_EQ(c.file.sectors[1].ceilingTexture, 1);
}

TEST(Geometry, WallFlagsFromLinedefFlags) {
  struct Case {
    int16_t flags;
    std::string middle;
    unsigned first, third;
  };
  const std::vector<Case> cases = {
      {1, "M", 0, 2},
      {2, "M", 0, 4},
      {4, "M", 1, 0},
      {4, "-", 0, 0},
      {32, "M", 16384, 0},
      {128, "M", 1024, 0},
      {256, "M", 2048, 0},
      {8 | 16 | 64 | 512, "M", 0, 0},  // the other bits are ignored
      {static_cast<int16_t>(0xffff), "M", 1 | 16384 | 1024 | 2048, 6},
  };
  for (const Case& k : cases) {
    WadMap m = TwoRooms();
    m.linedefs[1].flags = k.flags;
    m.sidedefs[static_cast<size_t>(m.linedefs[1].right)].middle = k.middle;
    Converted c = Convert(m);
    EXPECT_EQ(c.file.sectors[0].walls[1].firstFlags, k.first) << k.flags;
    EXPECT_EQ(c.file.sectors[0].walls[1].thirdFlags, k.third) << k.flags;
  }
}

TEST(Geometry, ASideFacingNoSectorOfTheMapGetsNoWall) {
  for (int16_t bad : {int16_t{2}, int16_t{99}, int16_t{-5}}) {
    WadMap m = TwoRooms();
    m.sidedefs[static_cast<size_t>(m.linedefs[2].left)].sector = bad;
    Converted c = Convert(m);
    ASSERT_EQ(c.file.sectors[1].walls.size(), 3u) << bad;
    ExpectLinks(c.file.sectors[0].walls[2], -1, -1);
    ExpectLinks(c.file.sectors[1].walls[0], -1, -1);
  }
}

TEST(Geometry, VerticesAreListedOncePerSectorByTheirCoordinates) {
  WadMap m = TwoRooms();
  // A second DOOM vertex at the place of vertex 0.
  m.linedefs[3].end = m.AddVertex(0, 0);
  Converted c = Convert(m);
  EXPECT_EQ(c.file.sectors[0].vertices.size(), 4u);
  EXPECT_EQ(c.file.sectors[0].walls[3].right, 0);
}

TEST(Geometry, SectorsOfManyWalls) {
  // A polygon of 600 corners: more than the 401 entries that the lists once had.
  WadMap m;
  int16_t s = m.AddSector();
  const int n = 600;
  std::vector<int16_t> v;
  for (int i = 0; i < n; ++i)
    v.push_back(m.AddVertex(static_cast<int16_t>(i < n / 2 ? i * 8 : (n - 1 - i) * 8),
                            static_cast<int16_t>(i < n / 2 ? 0 : 64)));
  for (int i = 0; i < n; ++i)
    m.AddLine(v[static_cast<size_t>(i)], v[static_cast<size_t>((i + 1) % n)], s);
  Converted c = Convert(m);
  ASSERT_EQ(c.file.sectors.size(), 1u);
  EXPECT_EQ(c.file.sectors[0].vertices.size(), static_cast<size_t>(n));
  ASSERT_EQ(c.file.sectors[0].walls.size(), static_cast<size_t>(n));
  EXPECT_EQ(c.file.sectors[0].walls[n - 1].left, n - 1);
  EXPECT_EQ(c.file.sectors[0].walls[n - 1].right, 0);
  EXPECT_NE(c.level.find("  WALL LEFT: 599 RIGHT:   0 "), std::string::npos);
}

TEST(Geometry, KeptTexturesInTheOrderFirstMet) {
  WadMap m = TwoRooms();
  m.sectors[0].floorTexture = "FLOOR0";
  m.sectors[0].ceilingTexture = "F_SKY1";
  m.sectors[1].floorTexture = "FLOOR0";
  m.sectors[1].ceilingTexture = "CEIL1";
  for (auto& side : m.sidedefs) side.middle = "-";
  auto& shared = m.sidedefs[static_cast<size_t>(m.linedefs[2].left)];
  shared.upper = "UP";
  shared.middle = "MID";
  shared.lower = "LOW";
  m.sidedefs[static_cast<size_t>(m.linedefs[3].right)].middle = "M0";
  m.sidedefs[static_cast<size_t>(m.linedefs[0].right)].lower = "F_SKY1";
  Converted c = Convert(m, true);
  // Floors and ceilings first, then sector by sector each side's upper, middle, lower.
  EXPECT_EQ(testing_support::TextureNames(c.file),
            (std::vector<std::string>{"FLOOR0.BM", "SKY1.BM", "CEIL1.BM", "M0.BM", "UP.BM",
                                      "MID.BM", "LOW.BM"}));
  const auto& w0 = c.file.sectors[0].walls;
  const auto& w1 = c.file.sectors[1].walls;
  EXPECT_EQ(c.file.sectors[0].ceilingTexture, 1);
  EXPECT_EQ(w0[0].bottom, 1);  // "F_SKY1" is SKY1
  EXPECT_EQ(w0[0].middle, 0);  // "-"
  EXPECT_EQ(w0[3].middle, 3);
  EXPECT_EQ(w1[0].top, 4);
  EXPECT_EQ(w1[0].middle, 5);
  EXPECT_EQ(w1[0].bottom, 6);
  // Without /t, every name but the sky flat is texture 0.
  c = Convert(m);
  EXPECT_EQ(testing_support::TextureNames(c.file),
            (std::vector<std::string>{"IF1.BM", "ISECBSKY.BM"}));
  EXPECT_EQ(c.file.sectors[0].walls[0].bottom, 1);
  EXPECT_EQ(c.file.sectors[1].walls[0].middle, 0);
}

TEST(Geometry, AtMostAThousandTextures) {
  WadMap m;
  for (int s = 0; s < 501; ++s) {
    WadSector sector = samples::DefaultSector();
    sector.floorTexture = "F" + std::to_string(s);
    sector.ceilingTexture = "C" + std::to_string(s);
    m.AddSector(sector);
  }
  Converted c = Convert(m, true);
  ASSERT_EQ(c.file.textures.size(), 1000u);
  EXPECT_EQ(c.file.textures[999].name, "C499.BM");
  EXPECT_EQ(c.file.sectors[499].ceilingTexture, 999);
  EXPECT_EQ(c.file.sectors[500].floorTexture, 0);
  EXPECT_EQ(c.file.sectors[500].ceilingTexture, 0);
}

TEST(Geometry, GridMapsAreSoundAndTheirWorkGrowsWithTheirSize) {
  // Both larger than every record window.
  Converted small = Convert(samples::GridMap(25, 40));
  Converted large = Convert(samples::GridMap(100, 80));  // 8 times the sectors
  ASSERT_EQ(large.file.sectors.size(), 8000u);
  EXPECT_EQ(large.file.sectors[0].flags, 9u);  // sky on the diagonal
  EXPECT_EQ(large.file.sectors[4].flags, 2u);  // left of a door line
  EXPECT_EQ(large.file.sectors[5].walls.size(), 4u);
  // Record reads grow with the map, not with sectors x linedefs (64 times).
  EXPECT_LE(large.windowReads, 10 * small.windowReads)
      << small.windowReads << " then " << large.windowReads;
}

// The conversion record itself, as a converter of whole missions uses it: each wall's
// linedef and side, the sector under a point, and the steps of its progress.
class Conversion : public ::testing::Test {
 protected:
  levelconv::MapConversion& Open(const WadMap& map) {
    samples::WadWriter w;
    w.AddMap(map);
    testing_support::WriteBytes(dir / "m.wad", w.Bytes());
    wad.emplace(wad::WadDirectory::Open(dir / "m.wad"));
    lumps = levelconv::LoadMapLumps(*wad, "m.wad", map.name);
    conversion.emplace(lumps, false);
    return *conversion;
  }
  testing_support::ScratchDir dir;
  std::optional<wad::WadDirectory> wad;
  levelconv::MapLumps lumps;
  std::optional<levelconv::MapConversion> conversion;
};

TEST_F(Conversion, EachWallKnowsItsLinedefAndSide) {
  levelconv::MapConversion& c = Open(TwoRooms());
  std::string steps;
  c.BuildLists([&](levelconv::Progress step, int sector) {
    steps += std::to_string(static_cast<int>(step)) + ":" + std::to_string(sector) + " ";
  });
  EXPECT_EQ(steps, "0:0 1:0 1:1 2:2 ");  // start, each sector, end with the count
  level::LevSector sector;
  std::vector<levelconv::WallOrigin> origins;
  auto text = [&] {
    std::string out;
    for (const auto& o : origins) out += std::to_string(o.linedef) + (o.left ? "L " : "R ");
    return out;
  };
  c.AssembleSector(0, sector, &origins);
  EXPECT_EQ(text(), "0R 1R 2R 3R ");
  EXPECT_EQ(sector.number, 0);
  c.AssembleSector(1, sector, &origins);
  EXPECT_EQ(text(), "2L 4R 5R 6R ");
  EXPECT_EQ(sector.number, 1);
  ASSERT_EQ(sector.walls.size(), origins.size());
  // A record reused for the next sector keeps nothing of the one before.
  sector.name = "door";
  sector.layer = 3;
  c.AssembleSector(0, sector);
  EXPECT_EQ(sector.name, "");
  EXPECT_EQ(sector.layer, 0);
  EXPECT_EQ(sector.walls.size(), 4u);
}

TEST_F(Conversion, TheSectorUnderAPoint) {
  // Room 1 gets a pillar of its own: a sector 2 inside it.
  WadMap m = TwoRooms();
  int16_t pillar = m.AddSector();
  int16_t p[4] = {m.AddVertex(80, 16), m.AddVertex(80, 48), m.AddVertex(112, 48),
                  m.AddVertex(112, 16)};
  for (int i = 0; i < 4; ++i) m.AddLine(p[(i + 1) % 4], p[i], 1, pillar, 4, "-");
  levelconv::MapConversion& c = Open(m);
  c.BuildLists();
  struct Case {
    int16_t x, y;
    std::optional<int> sector;
  } cases[] = {
      {32, 32, 0}, {70, 8, 1}, {96, 32, 2}, {200, 32, std::nullopt}, {-1, 32, std::nullopt},
  };
  for (const Case& k : cases) EXPECT_EQ(c.SectorAt(k.x, k.y), k.sector) << k.x << "," << k.y;
}

TEST_F(Conversion, TheMapsThingsByTheSameLookup) {
  WadMap m = TwoRooms();
  m.AddThing(32, 32, 90, 1);
  m.AddThing(-8, 100, 270, 3004, 4 | 16);
  Open(m);
  wad::LumpWindow things = levelconv::LoadMapLump(*wad, "m.wad", "MAP01", wad::kThings);
  ASSERT_EQ(things.Count(), 2);
  const wad::MapThing t = wad::DecodeThing(things.At(1));
  EXPECT_EQ((std::vector<int>{t.x, t.y, t.angle, t.type, t.flags}),
            (std::vector<int>{-8, 100, 270, 3004, 20}));
  try {
    levelconv::LoadMapLump(*wad, "m.wad", "MAP02", wad::kThings);
    ADD_FAILURE() << "found MAP02";
  } catch (const levelconv::MapError& e) {
    EXPECT_STREQ(e.what(), "Cannot find MAP02 in m.wad");
  }
}

}  // namespace
