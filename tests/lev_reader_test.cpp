// The LEV reader: the forms of the text it takes, the faults it refuses with their
// line numbers, files cut short anywhere, and every Freedoom map read back against
// the converter's own records.
#include "level/lev_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "level/lev_writer.h"
#include "levelconv/geometry.h"
#include "levelconv/gorvex_run.h"
#include "levelconv/map_lumps.h"
#include "support/freedoom_maps.h"
#include "support/run_program.h"

namespace {

using level::LevLevel;
using level::ReadLevel;
using level::TextError;

// A level of two sectors in gorvex's own layout, written by the level writer: a square
// room (sector 0) and a triangle beside it that shares the wall x = 8.
std::string GorvexLevel() {
  auto sector = [](int number, const std::vector<level::LevVertex>& vertices) {
    level::LevSector s;
    s.number = number;
    s.floorTail = s.ceilingTail = 2;
    s.vertices = vertices;
    for (size_t i = 0; i < vertices.size(); ++i) {
      level::LevWall w;
      w.left = static_cast<int>(i);
      w.right = static_cast<int>((i + 1) % vertices.size());
      s.walls.push_back(w);
    }
    return s;
  };
  level::LevSector room = sector(0, {{0, 0}, {8, 0}, {8, 8}, {0, 8}});
  room.ambient = 20;
  room.floorAltitude = -1;
  room.ceilingAltitude = -16;
  for (level::LevWall& w : room.walls) {
    w.middleOffsets = w.topOffsets = w.bottomOffsets = {2, -1};
    w.thirdFlags = 2;
  }
  room.walls[1].adjoin = room.walls[1].walk = 1;
  room.walls[1].mirror = 0;
  level::LevSector side = sector(1, {{8, 8}, {8, 0}, {12.5, 4}});
  side.floorAltitude = 0.375;
  side.walls[0].adjoin = side.walls[0].walk = 0;
  side.walls[0].mirror = 1;
  level::LevLevel l;
  l.header = levelconv::GorvexHeader();
  levelconv::TextureList list;
  l.textures = levelconv::LevTextures(list);
  l.sectors = {room, side};
  level::StringSink sink;
  level::WriteLevel(l, sink);
  return sink.Text();
}

std::vector<std::string> Names(const LevLevel& level) {
  std::vector<std::string> names;
  for (const level::LevTexture& t : level.textures) names.push_back(t.name);
  return names;
}

// What the tests compare of a level read: counts, vertices, wall ends and adjoins.
std::string Shape(const LevLevel& level) {
  // Offsets, flags, light and texture indices are left out on purpose: the case with short fields
  // drops offsets, and its level must still compare equal.
  std::string out = std::to_string(level.textures.size()) + " textures";
  for (const auto& s : level.sectors) {
    out += "\nsector " + std::to_string(s.number) + " floor " + std::to_string(s.floorAltitude);
    for (const auto& v : s.vertices)
      out += " (" + std::to_string(v.x) + "," + std::to_string(v.z) + ")";
    for (const auto& w : s.walls)
      out += " [" + std::to_string(w.left) + ">" + std::to_string(w.right) + " a" +
             std::to_string(w.adjoin) + " m" + std::to_string(w.mirror) + "]";
  }
  return out;
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The search goes on behind the inserted text, so to may contain from, as when a line end is
// replaced by several, without looping. from must not be empty. Unlike Replace, it accepts a text
// without a match.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
  return text;
}

TEST(LevReader, ReadsGorvexLayoutWhole) {
  LevLevel level = ReadLevel(GorvexLevel());
  EXPECT_EQ(level.header.version, "2.1");
  EXPECT_EQ(Names(level), (std::vector<std::string>{"IF1.BM", "ISECBSKY.BM"}));
  ASSERT_EQ(level.sectors.size(), 2u);
  const auto& room = level.sectors[0];
  EXPECT_EQ(room.ambient, 20);
  EXPECT_EQ(room.floorAltitude, -1.0);
  EXPECT_EQ(room.ceilingAltitude, -16.0);
  EXPECT_EQ(room.floorTail, 2);
  ASSERT_EQ(room.vertices.size(), 4u);
  EXPECT_EQ(room.vertices[2].x, 8.0);
  EXPECT_EQ(room.vertices[2].z, 8.0);
  ASSERT_EQ(room.walls.size(), 4u);
  const auto& w = room.walls[1];
  EXPECT_EQ(w.left, 1);
  EXPECT_EQ(w.right, 2);
  EXPECT_EQ(w.adjoin, 1);
  EXPECT_EQ(w.mirror, 0);
  EXPECT_EQ(w.walk, 1);
  EXPECT_EQ(w.middleOffsets.x, 2.0);
  EXPECT_EQ(w.bottomOffsets.y, -1.0);
  EXPECT_EQ(w.thirdFlags, 2u);
  EXPECT_EQ(w.sign, -1);
  EXPECT_EQ(level.sectors[1].floorAltitude, 0.38);
  EXPECT_EQ(level.sectors[1].vertices[2].x, 12.5);
  EXPECT_TRUE(level.warnings.empty());
  EXPECT_EQ(room.line, 15);
  EXPECT_EQ(room.walls[0].line, 31);
}

// The same level in other spellings reads as the same level, without a warning.
TEST(LevReader, TakesAnySpacingLineEndCommentsAndUnknownFields) {
  const std::string base = GorvexLevel();
  const std::string want = Shape(ReadLevel(base));
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"LF line ends", ReplaceAll(base, "\r\n", "\n")},
      {"tabs and runs of blanks", ReplaceAll(ReplaceAll(base, " ", " \t "), "\t \t", "\t")},
      {"no blank after a colon", ReplaceAll(ReplaceAll(base, ": ", ":"), ":  ", ":")},
      {"blanks before colons", ReplaceAll(base, ":", " :")},
      {"no indentation", ReplaceAll(base, "\r\n ", "\r\n")},
      {"comments",
       ReplaceAll(ReplaceAll(base, "\r\n", " # note\r\n"), "LEV 2.1 # note", "#first\r\nLEV 2.1")},
      {"empty lines", ReplaceAll(base, "\r\n", "\r\n\r\n  \r\n")},
      {"unknown header and sector lines",
       Replace(Replace(base, "NUMSECTORS", "OBJECTS 3\r\nNUMSECTORS"), " LAYER 0",
               " LAYER 0\r\n FRICTION 1.5 2\r\n NAME hall")},
      {"unknown wall fields", ReplaceAll(base, " LIGHT:", " OPACITY: 3 4 LIGHT:")},
      {"short fields",
       ReplaceAll(ReplaceAll(base, "0.00 0.00 0  TOP", "TOP"), " 0 0 2 LIGHT", " 0 LIGHT")},
      {"fields in another order",
       ReplaceAll(base, "  WALL LEFT:   0 RIGHT:   1", "  WALL RIGHT:   1 LEFT:   0")},
      {"no empty last line", base.substr(0, base.size() - 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      LevLevel level = ReadLevel(c.text);
      EXPECT_EQ(Shape(level), want);
      EXPECT_TRUE(level.warnings.empty());
    } catch (const TextError& e) {
      ADD_FAILURE() << e.what();
    }
  }
}

TEST(LevReader, WarnsOfBlanksBeforeTheFirstKeyword) {
  const std::string base = GorvexLevel();
  struct Case {
    std::string text;
    // The line is that of the first keyword, not of the blanks: two empty lines before LEV give 3.
    // A tab ahead of a comment counts as a blank, while comment lines that start at the margin
    // give no warning.
    int line;  // 0: no warning
  } cases[] = {
      {"  " + base, 1},
      {"\r\n\r\n" + base, 3},
      {"\t#x\n" + base, 2},
      {"#x\n#y\n" + base, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 8));
    LevLevel level = ReadLevel(c.text);
    if (c.line == 0) {
      EXPECT_TRUE(level.warnings.empty());
      continue;
    }
    // Stops the test unless there is exactly one warning, because the next lines index it.
    ASSERT_EQ(level.warnings.size(), 1u);
    EXPECT_EQ(level.warnings[0].line, c.line);
    EXPECT_NE(level.warnings[0].text.find("blanks before"), std::string::npos);
    // The warning must not change what is read.
    EXPECT_EQ(Shape(level), Shape(ReadLevel(base)));
  }
}

// Lines of GorvexLevel(): 1 "LEV 2.1", 9 TEXTURES, 13 NUMSECTORS, 15 SECTOR 0,
// 25 VERTICES 4, 30 WALLS 4, 31..34 its walls, 36 SECTOR 1, 46 VERTICES 3,
// 50 WALLS 3, 51..53 its walls, 54 the empty line.
struct FaultCase {
  const char* name;
  std::string text;
  int line;
  const char* says;
};

std::vector<FaultCase> FaultCases() {
  const std::string base = ReplaceAll(GorvexLevel(), "\r\n", "\n");
  auto upTo = [&](int lines) {
    size_t at = 0;
    for (int i = 0; i < lines; ++i) at = base.find('\n', at) + 1;
    return base.substr(0, at);
  };
  return {
      {"empty file", "", 1, "not a LEV file"},
      {"only blanks", " \n\n", 2, "not a LEV file"},
      {"another format", "GOB\n", 1, "not a LEV file: expected \"LEV 2.1\", found \"GOB\""},
      {"binary", std::string("\x89PNG\r\n\x1a\n\0\0", 10), 1, "not a LEV file"},
      {"another version", Replace(base, "LEV 2.1", "LEV 1.9"), 1, "version 2.1, found \"1.9\""},
      {"no version", Replace(base, "LEV 2.1", "LEV"), 1, "version 2.1, found nothing"},
      {"ends after the header", upTo(8), 8, "expected NUMSECTORS"},
      {"ends in the textures", upTo(10), 10, "texture 2 of the 2 that TEXTURES on line 9"},
      {"ends before the sectors", upTo(14), 14, "sector 1 of the 2 that NUMSECTORS on line 13"},
      {"ends in a sector's head", upTo(20), 20, "expected VERTICES in sector 0 (line 15)"},
      {"ends in the vertices", upTo(27), 27, "vertex 3 of the 4 that VERTICES on line 25"},
      {"ends before the walls", upTo(29), 29, "expected WALLS in sector 0"},
      {"ends in the walls", upTo(32), 32, "wall 3 of the 4 that WALLS on line 30"},
      {"ends before the last sector", upTo(35), 35, "sector 2 of the 2"},
      {"ends inside the last line", upTo(53).substr(0, upTo(53).size() - 1), 53,
       "expected a line end after the last line"},
      {"ends inside a keyword",
       upTo(52) + "  WALL LEFT:   1 RIGHT:   2 MID:   0 0.00 0.00 0  ADJOI", 53,
       "expected ADJOIN:"},
      {"ends after a key", upTo(52) + "  WALL LEFT:   1 RIGHT:", 53,
       "expected a number after RIGHT, found nothing"},
      {"fewer vertices than counted", Replace(base, "VERTICES 4", "VERTICES 5"), 30,
       "vertex 5 of the 5 that VERTICES on line 25 gives (X: Z:), found \"WALLS\""},
      {"more vertices than counted", Replace(base, "VERTICES 4", "VERTICES 3"), 29,
       "a vertex beyond the 3 that VERTICES on line 25 gives"},
      {"fewer walls than counted", Replace(base, "WALLS 4", "WALLS 5"), 36,
       "wall 5 of the 5 that WALLS on line 30 gives, found \"SECTOR\""},
      {"more walls than counted", Replace(base, "WALLS 4", "WALLS 3"), 34,
       "a wall beyond the 3 that WALLS on line 30 gives"},
      {"more sectors than counted", Replace(base, "NUMSECTORS 2", "NUMSECTORS 1"), 36,
       "a SECTOR beyond the 1 that NUMSECTORS on line 13 gives"},
      {"fewer textures than counted", Replace(base, "TEXTURES 2", "TEXTURES 3"), 13,
       "texture 3 of the 3 that TEXTURES on line 9 gives, found \"NUMSECTORS\""},
      {"more textures than counted", Replace(base, "TEXTURES 2", "TEXTURES 1"), 11,
       "a TEXTURE line beyond the 1 that TEXTURES gives"},
      {"a huge count", Replace(base, "VERTICES 4", "VERTICES 2000000000"), 30, "vertex 5 of"},
      {"a negative count", Replace(base, "WALLS 4", "WALLS -4"), 30, "a count from 0 after WALLS"},
      {"a vertex index past the list",
       Replace(base, "LEFT:   3 RIGHT:   0", "LEFT:   4 RIGHT:   0"), 34,
       "LEFT 4 is not a vertex of sector 0, which has vertices 0 to 3"},
      {"a negative vertex index", Replace(base, "RIGHT:   1 MID", "RIGHT:  -1 MID"), 31,
       "RIGHT -1 is not a vertex of sector 0"},
      {"walls before vertices",
       "LEV 2.1\nNUMSECTORS 1\nSECTOR 0\nWALLS 1\nWALL LEFT: 0 RIGHT: 1 ADJOIN: -1\n"
       "VERTICES 2\nX: 0 Z: 0\nX: 1 Z: 0\n",
       5, "LEFT 0 is not a vertex of sector 0, which has no vertices"},
      {"a wall without RIGHT", Replace(base, "RIGHT:   1 MID", "MID"), 31, "expected RIGHT:"},
      {"a wall without ADJOIN", ReplaceAll(base, " ADJOIN: -1", ""), 31, "expected ADJOIN:"},
      {"a word for a number", Replace(base, "X: 8.00 Z: 8.00", "X: 8.00 Z: eight"), 28,
       "expected a number after Z:, found \"eight\""},
      {"two points", Replace(base, "X: 8.00 Z: 8.00", "X: 8.0.0 Z: 8.00"), 28,
       "expected a number after X:, found \"8.0.0\""},
      {"not a number", Replace(base, "X: 8.00 Z: 8.00", "X: nan Z: 8.00"), 28,
       "after X:, found \"nan\""},
      {"infinity", Replace(base, "X: 8.00 Z: 8.00", "X: inf Z: 8.00"), 28, "found \"inf\""},
      {"too far", Replace(base, "X: 8.00 Z: 8.00", "X: 1e9 Z: 8.00"), 28,
       "a number from -1000000 to 1000000 after X:"},
      {"no Z", Replace(base, "X: 8.00 Z: 8.00", "X: 8.00 8.00"), 28, "expected Z:"},
      {"a fraction for a vertex", Replace(base, "LEFT:   0", "LEFT:   0.5"), 31,
       "a whole number after LEFT, found \"0.5\""},
      {"a word for an adjoin", Replace(base, "ADJOIN: 1", "ADJOIN: one"), 32,
       "a whole number after ADJOIN, found \"one\""},
      {"an index past int", Replace(base, "LEFT:   0", "LEFT:   99999999999"), 31,
       "found \"99999999999\""},
      {"a flag word past 32 bits", Replace(base, " FLAGS 0 0 0", " FLAGS 4294967296 0 0"), 23,
       "a 32-bit flag word after FLAGS"},
      {"a bad floor altitude", Replace(base, "ALTITUDE  -1.00", "ALTITUDE  -1,00"), 19,
       "after FLOOR ALTITUDE, found \"-1,00\""},
      {"a SECTOR before NUMSECTORS", Replace(base, "NUMSECTORS 2", "SECTOR 0"), 13,
       "SECTOR before NUMSECTORS"},
      {"two vertex lists", Replace(base, " WALLS 4", " VERTICES 0\n WALLS 4"), 30,
       "a second VERTICES list in sector 0"},
      {"a bad parallax", Replace(base, "PARALLAX 1024.0000 1024.0000", "PARALLAX 1024.0000"), 6,
       "expected a number after PARALLAX, found nothing"},
      {"a level without its name", Replace(base, "LEVELNAME SECBASE", "LEVELNAME"), 3,
       "expected a name after LEVELNAME"},
  };
}

TEST(LevReader, RefusesFaultsWithTheirLineAndWhatWasExpected) {
  for (const FaultCase& c : FaultCases()) {
    SCOPED_TRACE(c.name);
    try {
      ReadLevel(c.text);
      ADD_FAILURE() << "read without an error";
    } catch (const TextError& e) {
      EXPECT_EQ(e.fault().line, c.line) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
      EXPECT_EQ(std::string(e.what()).rfind("line " + std::to_string(c.line) + ": ", 0), 0u)
          << e.what();
    }
  }
}

// A file cut anywhere before its last line end is refused: a picture drawn from a cut
// file would show a level that does not exist.
TEST(LevReader, RefusesTheFileCutAtAnyByte) {
  const std::string text = GorvexLevel();
  // The last wall line ends two bytes before the empty line's CR LF.
  const size_t whole = text.size() - 2;
  for (size_t n = 0; n < whole; ++n) {
    try {
      ReadLevel(text.substr(0, n));
      ADD_FAILURE() << "the first " << n << " bytes read as a level";
      break;
    } catch (const TextError&) {
    }
  }
  for (size_t n = whole; n <= text.size(); ++n)
    EXPECT_EQ(Shape(ReadLevel(text.substr(0, n))), Shape(ReadLevel(text)));
}

TEST(LevReader, KeepsTheHeaderAndTheLineOfEveryRecord) {
  const LevLevel level = ReadLevel(GorvexLevel());
  const level::LevHeader& h = level.header;
  EXPECT_EQ(h.levelName, "SECBASE");
  EXPECT_EQ(h.palette, "secbase.pal");
  EXPECT_EQ(h.music, "AVENGE.GMD");
  EXPECT_EQ(h.parallaxX, 1024);
  EXPECT_EQ(h.parallaxZ, 1024);
  EXPECT_EQ(h.comment, "");  // comments are skipped
  EXPECT_EQ(
      (std::vector<int>{h.versionLine, h.levelNameLine, h.paletteLine, h.musicLine, h.parallaxLine,
                        level.texturesLine, level.textures[1].line, level.sectorsLine}),
      (std::vector<int>{1, 3, 4, 5, 6, 9, 11, 13}));
  const level::LevSector& side = level.sectors[1];
  EXPECT_EQ((std::vector<int>{side.line, side.verticesLine, side.vertices[0].line,
                              side.vertices[2].line, side.wallsLine, side.walls[2].line}),
            (std::vector<int>{36, 46, 47, 49, 50, 53}));
}

// Every fault that a strict read stops at is the first fault of a lenient read, with
// the same line and text.
TEST(LevReader, ALenientReadFindsTheFaultsOfAStrictRead) {
  for (const FaultCase& c : FaultCases()) {
    SCOPED_TRACE(c.name);
    const level::LevRead read = level::ReadLevelLeniently(c.text);
    ASSERT_FALSE(read.faults.Empty());
    EXPECT_EQ(read.faults.list[0].line, c.line);
    EXPECT_NE(read.faults.list[0].text.find(c.says), std::string::npos) << read.faults.list[0].text;
  }
  const level::LevRead sound = level::ReadLevelLeniently(GorvexLevel());
  EXPECT_TRUE(sound.faults.Empty());
  EXPECT_EQ(Shape(sound.level), Shape(ReadLevel(GorvexLevel())));
}

// A lenient read steps over what it can and reads the rest of the level: every fault
// is collected with its line and kind.
TEST(LevReader, ALenientReadGoesOnPastFaultsItCanStepOver) {
  const std::string base = ReplaceAll(GorvexLevel(), "\r\n", "\n");
  struct Fault {
    int line;
    std::string_view check;
  };
  struct Case {
    const char* name;
    std::string text;
    std::vector<Fault> faults;
    std::string shape;  // "" for the shape of the sound level
  } cases[] = {
      {"counts one short and one long",
       Replace(Replace(base, "VERTICES 4", "VERTICES 3"), "WALLS 3", "WALLS 4"),
       {{29, level::kCheckCount}, {54, level::kCheckCount}},
       ""},
      {"a count of two billion",
       Replace(base, "NUMSECTORS 2", "NUMSECTORS 2000000000"),
       {{54, level::kCheckCount}},
       ""},
      {"numbers that are not numbers",
       Replace(Replace(base, "AMBIENT  20", "AMBIENT  twenty"), "X: 8.00 Z: 8.00", "X: x Z: 8.00"),
       {{17, level::kCheckNumber}, {28, level::kCheckNumber}},
       ""},
      {"a wall's vertex outside its sector",
       Replace(base, "LEFT:   3 RIGHT:   0", "LEFT:   4 RIGHT:   0"),
       {{34, level::kCheckLevVertex}},
       "2 textures\nsector 0 floor -1.000000 (0.000000,0.000000) (8.000000,0.000000) "
       "(8.000000,8.000000) (0.000000,8.000000) [0>1 a-1 m-1] [1>2 a1 m0] [2>3 a-1 m-1] "
       "[4>0 a-1 m-1]\nsector 1 floor 0.380000 (8.000000,8.000000) (8.000000,0.000000) "
       "(12.500000,4.000000) [0>1 a0 m1] [1>2 a-1 m-1] [2>0 a-1 m-1]"},
      {"no NUMSECTORS before the sectors, and a cut last line",
       Replace(base, "NUMSECTORS 2", "").substr(0, base.size() - 14),
       {{15, level::kCheckParse}, {53, level::kCheckParse}},
       ""},
  };
  const std::string sound = Shape(ReadLevel(base));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const level::LevRead read = level::ReadLevelLeniently(c.text);
    ASSERT_EQ(read.faults.list.size(), c.faults.size());
    for (size_t i = 0; i < c.faults.size(); ++i) {
      EXPECT_EQ(read.faults.list[i].line, c.faults[i].line) << read.faults.list[i].text;
      EXPECT_EQ(read.faults.list[i].check, c.faults[i].check) << read.faults.list[i].text;
    }
    if (c.shape.empty()) {
      // The entries that are there are kept, whatever their counts said.
      EXPECT_EQ(Shape(read.level).substr(0, 40), sound.substr(0, 40));
      EXPECT_EQ(read.level.sectors.size(), 2u);
      EXPECT_EQ(read.level.sectors[0].vertices.size(), 4u);
      EXPECT_EQ(read.level.sectors[1].walls.size(), 3u);
    } else {
      EXPECT_EQ(Shape(read.level), c.shape);
    }
  }
  // Faults past the shared reading's limit are counted, not kept.
  std::string bad;
  for (int i = 0; i < 2500; ++i) bad += " AMBIENT x\n";
  const level::LevRead flood = level::ReadLevelLeniently(Replace(base, " LAYER 0\n", bad));
  EXPECT_EQ(flood.faults.list.size(), level::TextFaults::kMaxFaults);
  EXPECT_EQ(flood.faults.leftOut, 2500 - static_cast<int>(level::TextFaults::kMaxFaults));
  EXPECT_EQ(flood.level.sectors.size(), 2u);
  // Only a text that is not a level at all ends the read.
  const level::LevRead other = level::ReadLevelLeniently("GOB\nNUMSECTORS 1\nSECTOR 0\n");
  ASSERT_EQ(other.faults.list.size(), 1u);
  EXPECT_EQ(other.faults.list[0].check, level::kCheckMagic);
  EXPECT_TRUE(other.level.sectors.empty());
}

// ---- every Freedoom map, read back against the converter's records ----

// A distance as the level file's hundredths, a half away from zero.
long long Hundredths(double v) {
  return std::llround(v * 100);
}

class FreedoomReadBack : public ::testing::TestWithParam<testing_support::MapCase> {};

TEST_P(FreedoomReadBack, ReadsExactlyWhatTheConverterWrote) {
  const testing_support::MapCase& c = GetParam();
  const std::string path = c.Path();
  ASSERT_TRUE(testing_support::FileExistsOnHost(path)) << path << " (package freedoom) is missing";
  const wad::WadDirectory wad = wad::WadDirectory::Open(path);
  levelconv::MapLumps lumps = levelconv::LoadMapLumps(wad, path, c.map);
  levelconv::MapConversion conversion(lumps, c.keepTextures);
  level::StringSink sink;
  levelconv::WriteMapLevel(conversion, levelconv::GorvexHeader(), sink);

  LevLevel level = ReadLevel(sink.Text());
  EXPECT_TRUE(level.warnings.empty());
  EXPECT_EQ(level.header.levelName, "SECBASE");
  EXPECT_EQ(level.header.parallaxX, 1024);
  if (c.keepTextures) {
    std::vector<std::string> names;
    for (const std::string& n : conversion.Textures().names) names.push_back(n + ".BM");
    EXPECT_EQ(Names(level), names);
  } else {
    EXPECT_EQ(Names(level), (std::vector<std::string>{"IF1.BM", "ISECBSKY.BM"}));
  }
  const int count = conversion.SectorCount();
  ASSERT_EQ(level.sectors.size(), static_cast<size_t>(count));
  level::LevSector b;
  for (int s = 0; s < count && !::testing::Test::HasFailure(); ++s) {
    // The sector assembled once more, as the converter did before writing it.
    conversion.AssembleSector(s, b);
    const level::LevSector& r = level.sectors[static_cast<size_t>(s)];
    SCOPED_TRACE("sector " + std::to_string(s));
    EXPECT_EQ(r.number, b.number);
    EXPECT_EQ(r.ambient, b.ambient);
    EXPECT_EQ(r.floorTexture, b.floorTexture);
    EXPECT_EQ(r.ceilingTexture, b.ceilingTexture);
    EXPECT_EQ(Hundredths(r.floorAltitude), Hundredths(b.floorAltitude));
    EXPECT_EQ(Hundredths(r.ceilingAltitude), Hundredths(b.ceilingAltitude));
    EXPECT_EQ(r.flags, b.flags);
    ASSERT_EQ(r.vertices.size(), b.vertices.size());
    for (size_t v = 0; v < b.vertices.size(); ++v) {
      EXPECT_EQ(Hundredths(r.vertices[v].x), Hundredths(b.vertices[v].x)) << "vertex " << v;
      EXPECT_EQ(Hundredths(r.vertices[v].z), Hundredths(b.vertices[v].z)) << "vertex " << v;
    }
    ASSERT_EQ(r.walls.size(), b.walls.size());
    for (size_t w = 0; w < b.walls.size(); ++w) {
      const level::LevWall& bw = b.walls[w];
      const level::LevWall& rw = r.walls[w];
      SCOPED_TRACE("wall " + std::to_string(w));
      EXPECT_EQ((std::vector<int>{rw.left, rw.right, rw.middle, rw.top, rw.bottom, rw.adjoin,
                                  rw.mirror, rw.walk}),
                (std::vector<int>{bw.left, bw.right, bw.middle, bw.top, bw.bottom, bw.adjoin,
                                  bw.mirror, bw.walk}));
      EXPECT_EQ(Hundredths(rw.middleOffsets.x), Hundredths(bw.middleOffsets.x));
      EXPECT_EQ(Hundredths(rw.middleOffsets.y), Hundredths(bw.middleOffsets.y));
      EXPECT_EQ(rw.firstFlags, bw.firstFlags);
      EXPECT_EQ(rw.thirdFlags, bw.thirdFlags);
    }
  }
}

// Makes one test of each map case, named by MapCaseName, so a single map can be picked with a test
// filter.
INSTANTIATE_TEST_SUITE_P(AllMaps, FreedoomReadBack,
                         ::testing::ValuesIn(testing_support::AllFreedoomMaps()),
                         testing_support::MapCaseName);

}  // namespace
