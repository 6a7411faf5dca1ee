// levpng on a mission's archive and on a level with its objects and scripts beside it:
// the level found in the archive, the player, enemies, items and exit sectors marked
// where they are, and an archive without a level refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/exit_hooks.h"
#include "host/core/program_main.h"
#include "level/lev_reader.h"
#include "levpng/level_marks.h"
#include "levpng/levpng_run.h"
#include "support/in_directory.h"
#include "support/mission_fixtures.h"
#include "support/png_file.h"
#include "support/run_program.h"
#include "wadlevel/wadlevel_run.h"

namespace {

using testing_support::ScratchDir;

struct Drawn {
  int status = -1;
  std::string out, err;
};

Drawn Levpng(const ScratchDir& dir, std::vector<std::string> args) {
  Drawn d;
  testing_support::InDirectory in(dir.path());
  host::SetProgramName("levpng");
  try {
    d.status =
        levpng::RunLevpng(levpng::ReadLevpngArguments(args), levpng::LevpngConsole(&d.out, &d.err));
  } catch (const host::Stop& stop) {
    d.err += stop.text;
    d.status = stop.status;
  }
  return d;
}

// The fixture map with an exit switch on its west line, an enemy and an item, made a
// mission in dir as MISSION.GOB.
void WriteMission(const ScratchDir& dir) {
  samples::WadMap map = testing_support::MissionMap();
  map.linedefs[testing_support::kWestLine].special = 11;
  map.things.push_back({320, 64, 0, 3004, 7});  // an enemy in sector 1
  map.things.push_back({64, 200, 0, 2011, 7});  // an item in sector 0
  testing_support::WriteBytes(dir / "map.wad", testing_support::MissionWad(map));
  testing_support::WriteBytes(dir / "LEVEL.PAL", testing_support::MissionPalette());
  std::string out, err;
  ASSERT_EQ(wadlevel::RunWadlevel(
                wadlevel::ReadWadlevelArguments({dir / "map.wad", "MAP01", "--palette",
                                                 dir / "LEVEL.PAL", "-o", dir / "MISSION.GOB"}),
                wadlevel::WadlevelConsole(&out, &err)),
            0);
}

uint32_t PixelAt(const testing_support::PngImage& png, double x, double y) {
  const uint32_t px = static_cast<uint32_t>(x), py = static_cast<uint32_t>(y);
  const size_t at = (size_t{py} * png.width + px) * static_cast<size_t>(png.channels);
  return uint32_t{png.pixels[at]} << 16 | uint32_t{png.pixels[at + 1]} << 8 | png.pixels[at + 2];
}

TEST(LevpngMarks, DrawsTheLevelOfAMissionArchiveWithItsMarks) {
  ScratchDir dir;
  WriteMission(dir);
  const Drawn d = Levpng(dir, {"MISSION.GOB", "out.png", "--size", "512"});
  ASSERT_EQ(d.status, 0) << d.err;
  EXPECT_EQ(d.err, "");
  EXPECT_NE(d.out.find("out.png: 3 sectors, 12 walls, "), std::string::npos) << d.out;
  EXPECT_NE(d.out.find("; player, 1 enemy, 1 item, 1 exit sector\n"), std::string::npos) << d.out;

  // Where the marks land: the level's own layout in a picture of that size.
  const auto entries = testing_support::ReadMissionArchive(dir / "MISSION.GOB");
  const level::LevLevel lev = level::ReadLevel(entries[0].bytes);
  const levpng::MapLayout layout = levpng::LayoutFor(levpng::ExtentOf(lev), 512);
  const testing_support::PngImage png = testing_support::ReadPng(dir / "out.png");
  ASSERT_TRUE(png.ok);
  EXPECT_EQ(PixelAt(png, layout.PixelX(16), layout.PixelY(16)), levpng::kPlayerColour);
  EXPECT_EQ(PixelAt(png, layout.PixelX(40), layout.PixelY(8)), levpng::kEnemyColour);
  EXPECT_EQ(PixelAt(png, layout.PixelX(8), layout.PixelY(25)), levpng::kItemColour);
  // The exit switch's sector is sector 0, the player's room.
  EXPECT_EQ(PixelAt(png, layout.PixelX(24), layout.PixelY(6)), levpng::kExitSectorColour);
  EXPECT_NE(PixelAt(png, layout.PixelX(44), layout.PixelY(24)), levpng::kExitSectorColour);
}

TEST(LevpngMarks, ALevelFileTakesTheObjectsAndScriptsBesideIt) {
  ScratchDir dir;
  WriteMission(dir);
  for (const auto& e : testing_support::ReadMissionArchive(dir / "MISSION.GOB"))
    if (e.name == "SECBASE.LEV" || e.name == "SECBASE.O")
      testing_support::WriteText(dir / e.name, e.bytes);
  Drawn d = Levpng(dir, {"SECBASE.LEV", "out.png"});
  ASSERT_EQ(d.status, 0) << d.err;
  EXPECT_NE(d.out.find("; player, 1 enemy, 1 item, 0 exit sectors\n"), std::string::npos) << d.out;

  testing_support::WriteText(dir / "SECBASE.O", "O 1.1\nPODS x\n");
  d = Levpng(dir, {"SECBASE.LEV", "out.png"});
  ASSERT_EQ(d.status, 0) << d.err;
  EXPECT_NE(d.err.find("levpng: warning: SECBASE.O: line 2: "), std::string::npos) << d.err;
  EXPECT_NE(d.out.find("; no player, 0 enemies, 0 items, 0 exit sectors\n"), std::string::npos);
}

TEST(LevpngMarks, AnArchiveWithoutALevelIsRefused) {
  ScratchDir dir;
  WriteMission(dir);
  std::vector<uint8_t> gob = {'G', 'O', 'B', '\n', 8, 0, 0, 0, 0, 0, 0, 0};
  testing_support::WriteBytes(dir / "EMPTY.GOB", gob);
  const Drawn d = Levpng(dir, {"EMPTY.GOB", "out.png"});
  EXPECT_EQ(d.status, 1);
  EXPECT_NE(d.err.find("EMPTY.GOB holds no level file (NAME.LEV)"), std::string::npos) << d.err;
  EXPECT_FALSE(testing_support::FileExistsOnHost(dir / "out.png"));
}

TEST(LevpngMarks, ObjectsAreMarkedByTheirLogic) {
  level::LevLevel lev;
  lev.sectors.resize(2);
  lev.sectors[1].name = "exitroom";
  level::ObjectFile objects;
  auto object = [&](const char* className, const char* logic, double x) {
    level::LevelObject o;
    o.className = className;
    o.x = x;
    if (logic) o.logics.push_back({logic, 0});
    objects.objects.push_back(o);
  };
  object("SPIRIT", "PLAYER", 1);
  object("SAFE", nullptr, 2);
  object("SPRITE", "STORM1", 3);
  object("SPRITE", "SHIELD", 4);
  object("FRAME", "ITEM MEDKIT", 5);
  object("FRAME", "RED", 6);
  level::InfFile scripts;
  level::InfItem& item = scripts.items.emplace_back();
  item.name = "exitroom";
  level::InfMessage done;
  done.target.sector = "complete";
  done.message = "complete";
  done.goal = 0;
  item.classes.emplace_back().messages.push_back(done);
  const levpng::LevelMarks marks = levpng::MarksOf(lev, &objects, &scripts);
  EXPECT_TRUE(marks.hasPlayer);
  EXPECT_EQ(marks.player.x, 1);
  ASSERT_EQ(marks.enemies.size(), 1u);
  EXPECT_EQ(marks.enemies[0].x, 3);
  EXPECT_EQ(marks.items.size(), 3u);
  EXPECT_EQ(marks.exitSectors, std::vector<int>{1});
}

}  // namespace
