// The level file's text: distances, the fixed lines, and whole files of small maps.
#include "levelconv/lev_writer.h"

#include <gtest/gtest.h>

#include "support/gorvex_in_process.h"
#include "support/run_program.h"
#include "tools/samples/wad_writer.h"

namespace {

using levelconv::DistanceText;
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

TEST(DistanceText, EighthsWithTwoDecimalsAndHalvesAwayFromZero) {
  // Each input is divided by 8 and the result carries its own leading space. Odd inputs land
  // exactly halfway between two hundredths: 1/8 is 0.125 and must give 0.13, where rounding halves
  // to even would give 0.12. The last entry is the lowest int16_t.
  const std::vector<std::pair<int16_t, std::string>> cases = {
      {0, " 0.00"},        {8, " 1.00"},         {1, " 0.13"},         {-1, " -0.13"},
      {3, " 0.38"},        {-3, " -0.38"},       {13, " 1.63"},        {-13, " -1.63"},
      {4, " 0.50"},        {7, " 0.88"},         {1024, " 128.00"},    {-7999, " -999.88"},
      {32767, " 4095.88"}, {-8000, " -1000.00"}, {-8001, " -1000.13"}, {-32768, " -4096.00"},
  };
  for (const auto& [v, text] : cases) EXPECT_EQ(DistanceText(v), text) << v;
}

// Numbers of every length, within their columns, past them, and negative: each sector
// line against the same line made with printf's right alignment.
TEST(LevelFile, NumbersAreRightAlignedOrWrittenWhole) {
  // The list stops at -2147483647 because the loop negates each number, and negating the lowest
  // int would overflow.
  const std::vector<int> numbers = {
      0,      7,  9,  10,  42,   99,    100,    999,    1000,    9999,       10000,      65535,
      123456, -1, -9, -10, -999, -1000, -32768, 999999, 1 << 30, 2147483647, -2147483647};
  for (int n : numbers) {
    levelconv::SectorBuild b;
    b.number = n;
    // The casts here and below cut the number down to the field's width, so 999 becomes an ambient
    // of 231. The expected text is built from the stored fields, not from n, wherever that
    // happens.
    b.ambient = static_cast<uint8_t>(n);
    b.floorTexture = n;
    b.ceilingTexture = -n;
    b.flags = static_cast<uint32_t>(n);
    levelconv::WallRecord w;
    w.left = n;
    w.right = -n;
    w.middle = n;
    // The divisors differ so that top, bottom and the offsets usually hold different numbers, and
    // a value printed in the wrong column shows up.
    w.top = n / 7;
    w.bottom = -(n / 3);
    w.adjoin = n;
    w.mirror = -n;
    w.firstFlags = static_cast<uint16_t>(n);
    w.thirdFlags = static_cast<uint16_t>(n / 5);
    w.xOffset = static_cast<int16_t>(n);
    w.yOffset = static_cast<int16_t>(n / 11);
    b.walls = {w};
    std::string text;
    levelconv::AppendSector(text, b);

    // Both texts begin with a space, which is why the format below has no gap before or between
    // its %s fields.
    const std::string x = DistanceText(w.xOffset), y = DistanceText(w.yOffset);
    char expected[1024];
    // A width such as %4d is only a minimum: 42 is padded to four places, while 10000 is written
    // whole. WALK repeats the adjoin, as the record is given no value of its own for it.
    std::snprintf(expected, sizeof expected,
                  "SECTOR %d\r\n NAME\r\n AMBIENT  %d\r\n"
                  " FLOOR TEXTURE  %5d    0.00    0.00  2\r\n FLOOR ALTITUDE  0.00\r\n"
                  " CEILING TEXTURE%5d    0.00    0.00  2\r\n CEILING ALTITUDE 0.00\r\n"
                  " SECOND ALTITUDE   0.00\r\n FLAGS %u 0 0\r\n LAYER 0\r\n VERTICES 0\r\n"
                  " WALLS 1\r\n"
                  "  WALL LEFT:%4d RIGHT:%4d MID:%4d%s%s 0  TOP:%4d%s%s 0  BOT:%4d%s%s 0  SIGN:  -1"
                  "     0.00     0.00 ADJOIN: %d MIRROR: %d WALK: %d FLAGS: %u 0 %u LIGHT: 0\r\n"
                  "\r\n",
                  n, b.ambient, n, -n, static_cast<uint32_t>(n), n, -n, n, x.c_str(), y.c_str(),
                  w.top, x.c_str(), y.c_str(), w.bottom, x.c_str(), y.c_str(), n, -n, n,
                  unsigned{w.firstFlags}, unsigned{w.thirdFlags});
    EXPECT_EQ(text, expected) << n;
  }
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
  // The program runs inside the scratch directory, so it finds room.wad from the bare name "room"
  // and leaves secbase.lev there.
  auto r = testing_support::RunProgram("gorvex", {.args = {"room", "MAP01"}, .cwd = dir.path()});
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
  // Checks the helper against a line spelled out in full, so that the comparison below does not
  // rest on the helper's format alone.
  EXPECT_EQ(Wall(0, 1),
            "  WALL LEFT:   0 RIGHT:   1 MID:   0 0.00 0.00 0  TOP:   0 0.00 0.00 0  BOT:   0 "
            "0.00 0.00 0  SIGN:  -1     0.00     0.00 ADJOIN: -1 MIRROR: -1 WALK: -1 FLAGS: 0 0 2 "
            "LIGHT: 0\r\n");
  EXPECT_EQ(testing_support::ReadText(dir / "secbase.lev"),
            kHeader + kFixedTextures + "NUMSECTORS 1\r\n\r\n" + sector);
  // Progress lines end in a bare carriage return; a newline follows only after the first pass.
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
