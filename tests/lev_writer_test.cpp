// The level file's text: distances, numbers in their columns, the header, a round trip
// through the reader, and whole files of small maps.
#include "level/lev_writer.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "level/lev_reader.h"
#include "levelconv/gorvex_run.h"
#include "support/gorvex_in_process.h"
#include "support/run_program.h"
#include "tools/samples/wad_writer.h"

namespace {

using level::DistanceText;
using samples::WadMap;
using testing_support::ScratchDir;

// The fixed opening of a level file, the same whether or not texture names are kept. Lines end in
// CRLF, and the two blank lines at the end are part of it, so the whole-file tests can append the
// texture list directly.
const std::string kHeader =
    "LEV 2.1\r\n#This file has been created by gorvex converter\r\nLEVELNAME SECBASE\r\n"
    "PALETTE secbase.pal\r\nMUSIC AVENGE.GMD\r\nPARALLAX 1024.0000 1024.0000\r\n\r\n\r\n";
// The list written when the map's own texture names are not kept. Texture numbers then index these
// two entries: an ordinary surface gets 0 and the sky ceiling gets 1.
const std::string kFixedTextures =
    "TEXTURES 2\r\n TEXTURE: IF1.BM\r\n TEXTURE: ISECBSKY.BM\r\n\r\n";

TEST(DistanceText, TwoDecimalsAndHalvesAwayFromZero) {
  // DOOM distances are eighths: v / 8 has three decimals, and a half whenever v is odd.
  const std::vector<std::pair<int16_t, std::string>> eighths = {
      {0, " 0.00"},        {8, " 1.00"},         {1, " 0.13"},         {-1, " -0.13"},
      {3, " 0.38"},        {-3, " -0.38"},       {13, " 1.63"},        {-13, " -1.63"},
      {4, " 0.50"},        {7, " 0.88"},         {1024, " 128.00"},    {-7999, " -999.88"},
      {32767, " 4095.88"}, {-8000, " -1000.00"}, {-8001, " -1000.13"}, {-32768, " -4096.00"},
  };
  for (const auto& [v, text] : eighths) EXPECT_EQ(DistanceText(v / 8.0), text) << v;
  const std::vector<std::pair<double, std::string>> others = {
      {1234.5678, " 1234.57"}, {-0.004, " 0.00"}, {999999.999, " 1000000.00"},
      {0.25, " 0.25"},         {0.125, " 0.13"},  {-1e12, " -1000000000.00"}};  // at most 1e9
  for (const auto& [v, text] : others) EXPECT_EQ(DistanceText(v), text) << v;
}

// A sector's block alone, as the writer streams it.
std::string SectorText(const level::LevSector& s) {
  level::StringSink sink;
  level::LevWriter writer(sink);
  writer.Begin({}, {}, 1);
  writer.Sector(s);
  writer.End();
  const std::string& text = sink.Text();
  return text.substr(text.find("NUMSECTORS 1\r\n\r\n") + 16);
}

// Numbers of every length, within their columns, past them, and negative: each sector
// line against the same line made with printf's right alignment.
TEST(LevelFile, NumbersAreRightAlignedOrWrittenWhole) {
  const std::vector<int> numbers = {
      0,      7,  9,  10,  42,   99,    100,    999,    1000,    9999,       10000,      65535,
      123456, -1, -9, -10, -999, -1000, -32768, 999999, 1 << 30, 2147483647, -2147483647};
  for (int n : numbers) {
    level::LevSector b;
    b.number = n;
    b.ambient = n;
    b.floorTexture = n;
    b.ceilingTexture = -n;
    b.floorTail = n / 3;
    b.ceilingTail = -n;
    b.flags = static_cast<uint32_t>(n);
    b.thirdFlags = static_cast<uint32_t>(-n);
    b.layer = n;
    level::LevWall w;
    w.left = n;
    w.right = -n;
    w.middle = n;
    w.top = n / 7;
    w.bottom = -(n / 3);
    w.middleTail = n;
    w.sign = n / 5;
    w.adjoin = n;
    w.mirror = -n;
    w.walk = n / 2;
    w.firstFlags = static_cast<uint32_t>(n);
    w.thirdFlags = static_cast<uint32_t>(n / 5);
    w.light = -n;
    w.middleOffsets = w.topOffsets = w.bottomOffsets = {n / 8.0, n / 88.0};
    b.walls = {w};
    const std::string x = DistanceText(n / 8.0), y = DistanceText(n / 88.0);
    char expected[1024];
    std::snprintf(expected, sizeof expected,
                  "SECTOR %d\r\n NAME\r\n AMBIENT  %d\r\n"
                  " FLOOR TEXTURE  %5d    0.00    0.00%3d\r\n FLOOR ALTITUDE  0.00\r\n"
                  " CEILING TEXTURE%5d    0.00    0.00%3d\r\n CEILING ALTITUDE 0.00\r\n"
                  " SECOND ALTITUDE   0.00\r\n FLAGS %u 0 %u\r\n LAYER %d\r\n VERTICES 0\r\n"
                  " WALLS 1\r\n"
                  "  WALL LEFT:%4d RIGHT:%4d MID:%4d%s%s %d  TOP:%4d%s%s 0  BOT:%4d%s%s 0  SIGN:%4d"
                  "     0.00     0.00 ADJOIN: %d MIRROR: %d WALK: %d FLAGS: %u 0 %u LIGHT: %d\r\n"
                  "\r\n",
                  n, n, n, n / 3, -n, -n, static_cast<uint32_t>(n), static_cast<uint32_t>(-n), n, n,
                  -n, n, x.c_str(), y.c_str(), n, w.top, x.c_str(), y.c_str(), w.bottom, x.c_str(),
                  y.c_str(), w.sign, n, -n, n / 2, w.firstFlags, w.thirdFlags, -n);
    EXPECT_EQ(SectorText(b), expected) << n;
  }
}

TEST(LevelFile, TheHeaderAndTheFieldsGorvexLeavesConstant) {
  level::LevLevel l;
  l.header.levelName = "MYLEVEL";
  l.header.palette = "MYLEVEL.PAL";
  l.header.music = "STALK-01.GMD";
  l.header.parallaxX = 256;
  l.header.parallaxZ = 1234.56789;
  l.textures = {{"A.BM"}, {"B.BM"}};
  l.sectors.resize(1);
  level::LevSector& s = l.sectors[0];
  s.name = "complete";
  s.floorOffsets = {1.5, -2.25};
  s.secondAltitude = -13;
  s.secondFlags = 4;
  s.vertices = {{1, 2}};
  level::LevWall w;
  w.sign = 3;
  w.signOffsets = {12.5, -1};
  w.topOffsets = {4, 5};
  w.secondFlags = 8;
  s.walls = {w};
  level::StringSink sink;
  level::WriteLevel(l, sink);
  EXPECT_EQ(sink.Text(),
            "LEV 2.1\r\nLEVELNAME MYLEVEL\r\nPALETTE MYLEVEL.PAL\r\nMUSIC STALK-01.GMD\r\n"
            "PARALLAX 256.0000 1234.5679\r\n\r\n\r\nTEXTURES 2\r\n TEXTURE: A.BM\r\n"
            " TEXTURE: B.BM\r\n\r\nNUMSECTORS 1\r\n\r\nSECTOR 0\r\n NAME complete\r\n"
            " AMBIENT  0\r\n FLOOR TEXTURE      0    1.50   -2.25  0\r\n FLOOR ALTITUDE  0.00\r\n"
            " CEILING TEXTURE    0    0.00    0.00  0\r\n CEILING ALTITUDE 0.00\r\n"
            " SECOND ALTITUDE -13.00\r\n FLAGS 0 4 0\r\n LAYER 0\r\n VERTICES 1\r\n"
            "  X: 1.00 Z: 2.00\r\n WALLS 1\r\n"
            "  WALL LEFT:   0 RIGHT:   0 MID:   0 0.00 0.00 0  TOP:   0 4.00 5.00 0  BOT:   0 "
            "0.00 0.00 0  SIGN:   3    12.50    -1.00 ADJOIN: -1 MIRROR: -1 WALK: -1 FLAGS: 0 8 0 "
            "LIGHT: 0\r\n\r\n");
}

// What the writer writes, the reader reads back to the same records.
TEST(LevelFile, ReadsBackWhatItWrote) {
  level::LevLevel l;
  l.header.levelName = "SECBASE";
  l.header.palette = "SECBASE.PAL";
  l.header.music = "NONE";
  l.header.parallaxX = 1024;
  l.header.parallaxZ = 512;
  l.textures = {{"IF1.BM"}, {"X.BM"}};
  for (int i = 0; i < 3; ++i) {
    level::LevSector s;
    s.number = i;
    s.name = i == 1 ? "door" : "";
    s.ambient = 20 + i;
    s.floorTexture = i % 2;
    s.ceilingTexture = 1;
    s.ceilingOffsets = {0.5, 0.25};
    s.floorTail = s.ceilingTail = 2;
    s.floorAltitude = -i * 1.5;
    s.ceilingAltitude = -16;
    s.flags = i == 1 ? 2u : 9u;
    s.thirdFlags = 4294967295u;
    for (int v = 0; v < 4; ++v) s.vertices.push_back({v * 8.0 + i * 10, (v / 2) * -3.5});
    for (int v = 0; v < 4; ++v) {
      level::LevWall w;
      w.left = v;
      w.right = (v + 1) % 4;
      w.middle = w.top = w.bottom = v % 2;
      w.middleOffsets = w.topOffsets = w.bottomOffsets = {v * 0.25, -v * 0.5};
      w.adjoin = w.walk = v == 1 ? (i + 1) % 3 : -1;
      w.mirror = v == 1 ? 3 : -1;
      w.firstFlags = 16384;
      w.thirdFlags = 6;
      w.light = v;
      s.walls.push_back(w);
    }
    l.sectors.push_back(s);
  }
  level::StringSink sink;
  level::WriteLevel(l, sink);
  const level::LevLevel r = level::ReadLevel(sink.Text());
  EXPECT_EQ(r.header.levelName, l.header.levelName);
  EXPECT_EQ(r.header.palette, l.header.palette);
  EXPECT_EQ(r.header.music, l.header.music);
  EXPECT_EQ(r.header.parallaxX, 1024);
  EXPECT_EQ(r.header.parallaxZ, 512);
  ASSERT_EQ(r.textures.size(), 2u);
  EXPECT_EQ(r.textures[1].name, "X.BM");
  ASSERT_EQ(r.sectors.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    const level::LevSector &a = l.sectors[i], &b = r.sectors[i];
    EXPECT_EQ(b.number, a.number);
    EXPECT_EQ(b.name, a.name);
    EXPECT_EQ(b.ambient, a.ambient);
    EXPECT_EQ(b.ceilingOffsets.y, a.ceilingOffsets.y);
    EXPECT_EQ(b.floorAltitude, a.floorAltitude);
    EXPECT_EQ(b.flags, a.flags);
    EXPECT_EQ(b.thirdFlags, a.thirdFlags);
    ASSERT_EQ(b.vertices.size(), a.vertices.size());
    for (size_t v = 0; v < a.vertices.size(); ++v) {
      EXPECT_EQ(b.vertices[v].x, a.vertices[v].x);
      EXPECT_EQ(b.vertices[v].z, a.vertices[v].z);
    }
    ASSERT_EQ(b.walls.size(), a.walls.size());
    for (size_t w = 0; w < a.walls.size(); ++w) {
      const level::LevWall &x = a.walls[w], &y = b.walls[w];
      EXPECT_EQ((std::vector<int>{y.left, y.right, y.middle, y.top, y.bottom, y.adjoin, y.mirror,
                                  y.walk, y.light, y.sign}),
                (std::vector<int>{x.left, x.right, x.middle, x.top, x.bottom, x.adjoin, x.mirror,
                                  x.walk, x.light, x.sign}));
      EXPECT_EQ(y.topOffsets.y, x.topOffsets.y);
      EXPECT_EQ(y.firstFlags, x.firstFlags);
      EXPECT_EQ(y.thirdFlags, x.thirdFlags);
    }
  }
}

TEST(LevelFile, TheWriterHoldsItsSectorCount) {
  level::StringSink sink;
  level::LevWriter writer(sink);
  writer.Begin({}, {}, 2);
  writer.Sector({});
  EXPECT_THROW(writer.End(), std::logic_error);
}

// The room of four one-sided walls that the level format's description shows.
WadMap SkyRoom() {
  WadMap m;
  samples::WadSector s = samples::DefaultSector();
  // Light 160 comes out as AMBIENT 20, and the ceiling height of 128 as altitude -16.00: divided
  // by 8, with the sign turned.
  s.light = 160;
  s.floorHeight = 0;
  s.ceilingHeight = 128;
  s.ceilingTexture = "F_SKY1";
  int16_t sector = m.AddSector(s);
  int16_t v[4] = {m.AddVertex(0, 0), m.AddVertex(64, 0), m.AddVertex(64, 64), m.AddVertex(0, 64)};
  // The modulo closes the loop from the last vertex back to the first; -1 stands for no sector on
  // the other side.
  for (int i = 0; i < 4; ++i) m.AddLine(v[i], v[(i + 1) % 4], sector, -1, 1);
  return m;
}

// Only the vertex numbers vary, so this fits just walls with zero offsets, texture 0 and no
// adjoin.
std::string Wall(int left, int right) {
  char line[300];
  std::snprintf(line, sizeof line,
                "  WALL LEFT:%4d RIGHT:%4d MID:   0 0.00 0.00 0  TOP:   0 0.00 0.00 0  BOT:   0 "
                "0.00 0.00 0  SIGN:  -1     0.00     0.00 ADJOIN: -1 MIRROR: -1 WALK: -1 FLAGS: "
                "0 0 2 LIGHT: 0\r\n",
                left, right);
  return line;
}

TEST(LevelFile, TheSkyRoomIsWrittenByteForByte) {
  ScratchDir dir;
  samples::WadWriter w;
  w.AddMap(SkyRoom());
  testing_support::WriteBytes(dir / "room.wad", w.Bytes());
  auto r = testing_support::RunGorvexIn(dir.path(), {"room", "MAP01"});
  ASSERT_EQ(r.status, 0) << r.out;
  std::string sector =
      "SECTOR 0\r\n"
      " NAME\r\n"
      " AMBIENT  20\r\n"
      " FLOOR TEXTURE      0    0.00    0.00  2\r\n"
      " FLOOR ALTITUDE  0.00\r\n"
      " CEILING TEXTURE    1    0.00    0.00  2\r\n"
      " CEILING ALTITUDE -16.00\r\n"
      " SECOND ALTITUDE   0.00\r\n"
      " FLAGS 9 0 0\r\n"
      " LAYER 0\r\n"
      " VERTICES 4\r\n"
      "  X: 0.00 Z: 0.00\r\n"
      "  X: 8.00 Z: 0.00\r\n"
      "  X: 8.00 Z: 8.00\r\n"
      "  X: 0.00 Z: 8.00\r\n"
      " WALLS 4\r\n" +
      Wall(0, 1) + Wall(1, 2) + Wall(2, 3) + Wall(3, 0) + "\r\n";
  EXPECT_EQ(Wall(0, 1),
            "  WALL LEFT:   0 RIGHT:   1 MID:   0 0.00 0.00 0  TOP:   0 0.00 0.00 0  BOT:   0 "
            "0.00 0.00 0  SIGN:  -1     0.00     0.00 ADJOIN: -1 MIRROR: -1 WALK: -1 FLAGS: 0 0 2 "
            "LIGHT: 0\r\n");
  EXPECT_EQ(testing_support::ReadText(dir / "secbase.lev"),
            kHeader + kFixedTextures + "NUMSECTORS 1\r\n\r\n" + sector);
  EXPECT_EQ(r.out, "Creating wall list...\nSector    0\r\nAssembling sectors...\nSector    0\r");
}

// Uses EXPECT_EQ because ASSERT_EQ cannot be used in a function that returns a value. After a
// failure the caller still compares whatever level text came back.
std::string Convert(const WadMap& map, bool keep = false) {
  auto c = testing_support::ConvertMapInProcess(map, keep);
  EXPECT_EQ(c.status, 0) << c.console;
  return c.level;
}

TEST(LevelFile, AMapWithoutSectors) {
  WadMap m;
  // A vertex that belongs to no sector leaves no trace in the output.
  m.AddVertex(0, 0);
  EXPECT_EQ(Convert(m), kHeader + kFixedTextures + "NUMSECTORS 0\r\n\r\n");
  EXPECT_EQ(Convert(m, true), kHeader + "TEXTURES 0\r\n\r\nNUMSECTORS 0\r\n\r\n");
}

TEST(LevelFile, OffsetsAltitudesAndTextureNames) {
  WadMap m = SkyRoom();
  // Resets the sector to its defaults, which drops the sky ceiling and the light set by SkyRoom.
  m.sectors[0] = {};
  m.sectors[0].floorHeight = -24;
  m.sectors[0].ceilingHeight = 104;
  m.sectors[0].floorTexture = "FLAT1";
  m.sectors[0].ceilingTexture = "CEIL1";
  m.sidedefs[2].xOffset = 16;
  // The vertical offset changes sign and the horizontal one does not: -8 is written as 1.00, 16 as
  // 2.00. Both are repeated for MID, TOP and BOT.
  m.sidedefs[2].yOffset = -8;
  std::string level = Convert(m);
  EXPECT_NE(level.find(" FLOOR ALTITUDE  3.00\r\n CEILING TEXTURE    0    0.00    0.00  2\r\n"
                       " CEILING ALTITUDE -13.00\r\n"),
            std::string::npos);
  EXPECT_NE(level.find(" MID:   0 2.00 1.00 0  TOP:   0 2.00 1.00 0  BOT:   0 2.00 1.00 0  SIGN:"),
            std::string::npos);
  level = Convert(m, true);
  // With names kept, the list holds the map's own textures in the order floor, ceiling, wall.
  // STARTAN3 is not set in this test; it comes with the sidedefs that AddLine makes.
  EXPECT_NE(level.find("\r\n\r\nTEXTURES 3\r\n TEXTURE: FLAT1.BM\r\n TEXTURE: CEIL1.BM\r\n"
                       " TEXTURE: STARTAN3.BM\r\n\r\nNUMSECTORS 1\r\n"),
            std::string::npos)
      << level.substr(0, 400);
  // The wall's middle texture is now entry 2 of that list, counting from 0.
  EXPECT_NE(level.find(" MID:   2 2.00 1.00 0  TOP:   0 2.00 1.00 0  BOT:   0"), std::string::npos);
}

}  // namespace
