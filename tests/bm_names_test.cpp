// BM file names of DOOM textures: DOS-safe, unique within the archive, and fixed by the
// WADs' textures alone, whatever a map uses or in which order.
#include "wadlevel/bm_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using wadlevel::BmNames;
using wadlevel::SurfaceKind;

TEST(DosBaseName, CharactersDosCannotHoldBecomeUnderscores) {
  struct Case {
    std::string doom, dos;
  };
  for (const Case& c : std::vector<Case>{
           {"STARTAN3", "STARTAN3"},
           {"w94_1", "W94_1"},
           {"SW1\\A", "SW1_A"},
           {"A.B*C?D", "A_B_C_D"},
           {"[]+,;=<>", "________"},
           {"A B|\"/:", "A_B____"},
           {"ROCK~1", "ROCK_1"},  // '~' is kept for the marks of clashes
           {"!#$%&'()", "!#$%&'()"},
           {"-@^_`{}", "-@^_`{}"},
           {std::string("\x80\xFF\x01Z", 4), "___Z"},
           {"TOOLONGNAME", "TOOLONGN"},
           {"", "_"},
       }) {
    EXPECT_EQ(wadlevel::DosBaseName(c.doom), c.dos) << c.doom;
  }
}

TEST(BmNames, ClashesSettledTheSameWayWhateverTheOrder) {
  const std::vector<std::string> walls = {"STEP1",   "A\\B",    "A_B",     "CON", "FLOOR4_8",
                                          "WALL[1]", "WALL(1)", "WALL_1_", "a_b"};
  const std::vector<std::string> flats = {"STEP1",   "FLOOR4_8", "A_B",
                                          "NUK~AGE", "NUK_AGE",  "PLAIN"};
  struct Case {
    SurfaceKind kind;
    std::string doom, file;
  };
  const std::vector<Case> cases = {
      {SurfaceKind::kWall, "STEP1", "STEP1.BM"},  // walls keep the plain name
      {SurfaceKind::kFlat, "STEP1", "STEP1~1.BM"},
      {SurfaceKind::kWall, "FLOOR4_8", "FLOOR4_8.BM"},
      {SurfaceKind::kFlat, "FLOOR4_8", "FLOOR4~1.BM"},  // the mark replaces the last characters
      {SurfaceKind::kWall, "A_B", "A_B.BM"},            // a name that needs no change first
      {SurfaceKind::kWall, "a_b", "A_B.BM"},            // case does not matter
      {SurfaceKind::kFlat, "A_B", "A_B~1.BM"},
      {SurfaceKind::kWall, "A\\B", "A_B~2.BM"},
      {SurfaceKind::kWall, "CON", "CON~1.BM"},  // a DOS device
      {SurfaceKind::kWall, "WALL_1_", "WALL_1_.BM"},
      {SurfaceKind::kWall, "WALL(1)", "WALL(1).BM"},
      {SurfaceKind::kWall, "WALL[1]", "WALL_1~1.BM"},
      {SurfaceKind::kFlat, "NUK_AGE", "NUK_AGE.BM"},
      {SurfaceKind::kFlat, "NUK~AGE", "NUK_AG~1.BM"},
      {SurfaceKind::kFlat, "PLAIN", "PLAIN.BM"},
      {SurfaceKind::kFlat, "WALL_1_", ""},  // not a flat of the WADs
      {SurfaceKind::kWall, "OTHER", ""},
  };
  // The same names from the catalogue in another order, with repeats.
  std::vector<std::string> wallsAgain = walls, flatsAgain = flats;
  std::reverse(wallsAgain.begin(), wallsAgain.end());
  std::rotate(flatsAgain.begin(), flatsAgain.begin() + 2, flatsAgain.end());
  wallsAgain.push_back("STEP1");
  for (const BmNames& names : {BmNames(walls, flats), BmNames(wallsAgain, flatsAgain)})
    for (const Case& c : cases)
      EXPECT_EQ(names.Of(c.kind, c.doom), c.file)
          << wadlevel::SurfaceKindName(c.kind) << " " << c.doom;
}

TEST(BmNames, ManyClashesOfOneNameStayWithinEightCharacters) {
  std::vector<std::string> walls;
  for (int i = 0; i < 12; ++i)
    walls.push_back("LONGNAM" + std::string(1, static_cast<char>('[' + i % 2)) + std::to_string(i));
  const BmNames names(walls, {});
  std::vector<std::string> files;
  for (const std::string& w : walls) files.push_back(names.Of(SurfaceKind::kWall, w));
  std::sort(files.begin(), files.end());
  EXPECT_EQ(std::unique(files.begin(), files.end()), files.end());
  for (const std::string& f : files) EXPECT_LE(f.size(), 8u + 3u) << f;
  // By name, "LONGNAM\\9" last: the plain name, then marks 1 to 11.
  EXPECT_EQ(names.Of(SurfaceKind::kWall, "LONGNAM\\9"), "LONGN~11.BM");
}

}  // namespace
