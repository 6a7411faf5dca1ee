// wadlevel's run in-process: the archive it writes and its report, its command line, and
// every kind of bad input, each refused with a message naming what is wrong and no
// archive left behind.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/core/program_main.h"
#include "level/lev_reader.h"
#include "support/mission_fixtures.h"
#include "support/run_program.h"
#include "tools/samples/wad_pictures.h"
#include "wadlevel/wadlevel_run.h"

namespace {

using testing_support::ScratchDir;

// A mission fixture on disk: the map with an exit switch, its WAD and a palette.
struct Files {
  ScratchDir dir;
  std::string wad = dir / "map.wad";
  std::string palette = dir / "LEVEL.PAL";
  std::string output = dir / "OUT.GOB";

  Files(const samples::WadMap& map = ExitMap(),
        const std::map<std::string, std::vector<uint8_t>>& replaced = {}) {
    testing_support::WriteBytes(wad, testing_support::MissionWad(map, replaced));
    testing_support::WriteBytes(palette, testing_support::MissionPalette());
  }
  static samples::WadMap ExitMap() {
    samples::WadMap map = testing_support::MissionMap();
    map.linedefs[testing_support::kWestLine].special = 11;
    return map;
  }
  std::vector<std::string> Args(std::vector<std::string> more = {}) const {
    std::vector<std::string> args = {wad, "MAP01", "--palette", palette, "-o", output};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }
};

struct Outcome {
  int status = -1;
  std::string out, err, stop;
};

Outcome RunArgs(const std::vector<std::string>& args) {
  Outcome r;
  try {
    r.status = wadlevel::RunWadlevel(wadlevel::ReadWadlevelArguments(args),
                                     wadlevel::WadlevelConsole(&r.out, &r.err));
  } catch (const host::Stop& stop) {
    r.status = stop.status;
    r.stop = stop.text;
  }
  return r;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

TEST(Wadlevel, WritesTheMissionArchiveAndReportsIt) {
  Files f;
  const Outcome r = RunArgs(f.Args({"--name=mylevel", "--verbose"}));
  ASSERT_EQ(r.status, 0) << r.stop;
  EXPECT_EQ(r.err, "");
  const auto entries = testing_support::ReadMissionArchive(f.output);
  std::vector<std::string> names;
  for (const auto& e : entries) names.push_back(e.name);
  EXPECT_EQ(names,
            (std::vector<std::string>{"MYLEVEL.LEV", "MYLEVEL.O", "MYLEVEL.INF", "MYLEVEL.GOL",
                                      "JEDI.LVL", "CEIL3_5.BM", "FLOOR4_8.BM", "STARTAN3.BM"}));
  ASSERT_EQ(entries.size(), 8u);
  const level::LevLevel lev = level::ReadLevel(entries[0].bytes);
  EXPECT_EQ(lev.header.levelName, "MYLEVEL");
  EXPECT_EQ(lev.header.palette, "MYLEVEL.PAL");
  EXPECT_EQ(entries[4].bytes, "LEVELS 1\r\nMAP01,        MYLEVEL, L:\\LEVELS\\MYLEVEL\\\r\n");
  EXPECT_EQ(entries[3].bytes, "GOL 1.0\r\n  GOAL: 0  TRIG: 0\r\n");

  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_GE(lines.size(), 15u);
  EXPECT_EQ(lines[0], f.output + ": 8 files, " +
                          std::to_string(testing_support::ReadBytes(f.output).size()) + " bytes");
  EXPECT_EQ(lines[1], "  MYLEVEL.LEV " + std::to_string(entries[0].bytes.size()) + " bytes");
  EXPECT_EQ(lines[8], "  STARTAN3.BM " + std::to_string(entries[7].bytes.size()) + " bytes");
  const std::vector<std::string> report(lines.begin() + 9, lines.end());
  EXPECT_EQ(report, (std::vector<std::string>{
                        "sectors: 3 (2 of MAP01, 1 for the level's end)",
                        "walls: 12",
                        "objects: 2 (PLAYER 1, SAFE 1)",
                        "INF items: 2 (elevator move_floor 1, trigger switch1 1)",
                        "textures: 3 BM files (1 wall texture, 2 flats), 0 transparent, 0 made a "
                        "power of two high",
                        "thing 0: type 1 at (128, 128): the player and the restart point",
                        "line 0: special 11 (switch, once): exit",
                    }));
}

TEST(Wadlevel, ReportsWhatWasLeftOutAndWarnsOfAMapWithoutExit) {
  samples::WadMap map = testing_support::MissionMap();
  map.linedefs[testing_support::kWestLine].special = 39;
  map.things.push_back({64, 64, 0, 2035, 7});
  map.things.push_back({64, 64, 0, 2035, 7});
  map.things.push_back({64, 64, 0, 3004, 2});
  map.sectors[1].special = 1;
  map.sectors[1].ceilingHeight = 16;  // below its floor of 32
  map.sectors[0].ceilingTexture = "NOFLAT";
  Files f(map);
  const Outcome r = RunArgs(f.Args());
  ASSERT_EQ(r.status, 0) << r.stop;
  const std::vector<std::string> lines = Lines(r.out);
  const std::vector<std::string> tail(lines.end() - 7, lines.end());
  EXPECT_EQ(tail, (std::vector<std::string>{
                      "textures: 4 BM files (1 wall texture, 2 flats, 1 for the textures found "
                      "in no WAD), 0 transparent, 0 made a power of two high",
                      "left out: sector type 1 (light blinks randomly): 1",
                      "left out: teleporter (line special): 1",
                      "left out: thing type 2035: 2",
                      "approximated: sector whose ceiling lay below its floor, shut: 1",
                      "approximated: thing of skills medium as DIFF 2: 1",
                      "missing: texture or flat found in no WAD: 1",
                  }))
      << r.out;
  EXPECT_NE(r.err.find("warning: MAP01 has no exit line: the level loads but cannot be finished"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("NOFLAT"), std::string::npos) << r.err;
  const level::LevLevel lev =
      level::ReadLevel(testing_support::ReadMissionArchive(f.output)[0].bytes);
  EXPECT_EQ(lev.sectors[1].ceilingAltitude, lev.sectors[1].floorAltitude);
}

TEST(Wadlevel, WrongCommandLinesAreRefusedWithTheUsage) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"map.wad", "MAP01"}, "--palette is needed"},
      {{"map.wad", "--palette", "P.PAL"}, "a WAD file and a map name are needed"},
      {{"map.wad", "MAP01", "E1M1", "--palette", "P.PAL"}, "too many names"},
      {{"map.wad", "MAP01", "--palette"}, "--palette needs a palette file"},
      {{"map.wad", "MAP01", "--palette", "P.PAL", "--colour", "all"}, "unknown option --colour"},
      {{"map.wad", "MAP01", "--palette", "P.PAL", "--colours", "safe"}, "--colours takes only"},
      {{"map.wad", "MAP01", "--palette", "P.PAL", "--verbose=yes"}, "--verbose takes no value"},
      {{"map.wad", "MAP01", "--palette", "P.PAL", "--name", "TOOLONGNAME"}, "--name takes"},
      {{"map.wad", "MAP01", "--palette", "P.PAL", "--name=A.B"}, "--name takes"},
      {{"map.wad", "MAP01", "--palette", "P.PAL", "--name", "CON"}, "--name takes"},
      {{"map.wad", "MAPNAME123", "--palette", "P.PAL"}, "is not a lump name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      wadlevel::ReadWadlevelArguments(c.args);
      ADD_FAILURE() << "accepted";
    } catch (const host::Stop& stop) {
      EXPECT_EQ(stop.status, 2);
      EXPECT_NE(stop.text.find(c.message), std::string::npos) << stop.text;
      EXPECT_NE(stop.text.find("usage: wadlevel WAD MAP"), std::string::npos);
    }
  }
}

TEST(Wadlevel, OptionsTakeTheirValuesEitherWay) {
  const wadlevel::Wadlevel s =
      wadlevel::ReadWadlevelArguments({"--palette=P.PAL", "doom.wad", "--textures", "a.wad", "e1m1",
                                       "--textures=b.wad", "--things", "T.TXT", "--colours=all"});
  EXPECT_EQ(s.wadName, "doom.wad");
  EXPECT_EQ(s.mapName, "E1M1");
  EXPECT_EQ(s.palette, "P.PAL");
  EXPECT_EQ(s.output, "E1M1.GOB");
  EXPECT_EQ(s.levelName, "SECBASE");
  EXPECT_EQ(s.thingsFile, "T.TXT");
  EXPECT_EQ(s.textureWads, (std::vector<std::string>{"a.wad", "b.wad"}));
  EXPECT_TRUE(s.allColours);
  EXPECT_FALSE(s.verbose);
}

samples::WadMap WithoutThings() {
  samples::WadMap map = Files::ExitMap();
  map.things.clear();
  return map;
}

TEST(Wadlevel, BadInputIsRefusedAndLeavesNoArchive) {
  struct Case {
    const char* what;
    std::function<void(Files&, std::vector<std::string>&)> spoil;
    const char* message;
  };
  const Case cases[] = {
      {"a map that is not in the WAD", [](Files&, auto& args) { args[1] = "MAP07"; },
       "Cannot find MAP07 in "},
      {"no WAD", [](Files& f, auto& args) { args[0] = f.dir / "none.wad"; }, "none.wad"},
      {"not a WAD", [](Files& f, auto&) { testing_support::WriteText(f.wad, "JUNK JUNK JUNK"); },
       "not a WAD file"},
      {"a lump cut short",
       [](Files& f, auto&) {
         samples::WadWriter w;
         w.AddLump("MAP01", {});
         w.AddLump("THINGS", {});
         w.AddLump("LINEDEFS", {});
         w.AddEntry("SIDEDEFS", 12, 100000);
         w.AddLump("VERTEXES", {});
         w.AddLump("SECTORS", {});
         testing_support::WriteBytes(f.wad, w.Bytes());
       },
       "SIDEDEFS for MAP01 runs past the end of the file"},
      {"a damaged map",
       [](Files& f, auto&) {
         samples::WadMap map = Files::ExitMap();
         map.linedefs[1].right = 99;
         testing_support::WriteBytes(f.wad, testing_support::MissionWad(map));
       },
       "SIDEDEFS: record 99 is outside SIDEDEFS, which holds 8 records"},
      {"a TEXTURE1 whose offsets point outside it",
       [](Files& f, auto&) {
         std::vector<uint8_t> lump = {1, 0, 0, 0, 0x0F, 0x27, 0, 0};
         testing_support::WriteBytes(
             f.wad, testing_support::MissionWad(Files::ExitMap(), {{"TEXTURE1", lump}}));
       },
       "TEXTURE1"},
      {"a patch index past PNAMES",
       [](Files& f, auto&) {
         testing_support::WriteBytes(
             f.wad, testing_support::MissionWad(
                        Files::ExitMap(),
                        {{"TEXTURE1", samples::TextureLump({{"STARTAN3", 4, 4, {{0, 0, 5}}}})}}));
       },
       "TEXTURE1"},
      {"a patch with columns outside its lump",
       [](Files& f, auto&) {
         std::vector<uint8_t> patch = samples::PatchLump(4, 4, std::vector<int>(16, 1));
         patch.resize(14);
         testing_support::WriteBytes(
             f.wad, testing_support::MissionWad(Files::ExitMap(), {{"P1", patch}}));
       },
       "P1"},
      {"a palette of the wrong size",
       [](Files& f, auto&) { testing_support::WriteBytes(f.palette, std::vector<uint8_t>(700)); },
       "LEVEL.PAL"},
      {"a palette of 8-bit levels",
       [](Files& f, auto&) {
         testing_support::WriteBytes(f.palette, std::vector<uint8_t>(768, 200));
       },
       "LEVEL.PAL"},
      {"no palette", [](Files& f, auto& args) { args[3] = f.dir / "NONE.PAL"; }, "NONE.PAL"},
      {"a bad thing table",
       [](Files& f, auto& args) {
         testing_support::WriteText(f.dir / "things.txt", "2035 BARREL\n");
         args.insert(args.end(), {"--things", f.dir / "things.txt"});
       },
       "things.txt: line 1: expected DOOMTYPE LOGIC CLASS FILE"},
      {"a missing texture WAD",
       [](Files& f, auto& args) {
         args.insert(args.end(), {"--textures", f.dir / "base.wad"});
       },
       "base.wad"},
      {"no player start",
       [](Files& f, auto&) {
         testing_support::WriteBytes(f.wad, testing_support::MissionWad(WithoutThings()));
       },
       "MAP01 has no player 1 start"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Files f;
    std::vector<std::string> args = f.Args();
    c.spoil(f, args);
    testing_support::WriteText(f.output, "an archive of before");
    const Outcome r = RunArgs(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.stop.find(c.message), std::string::npos) << r.stop;
    EXPECT_EQ(testing_support::ReadText(f.output), "an archive of before");
    EXPECT_EQ(r.out, "");
  }
}

TEST(Wadlevel, AnArchiveThatCannotBeWrittenIsRefused) {
  struct Case {
    const char* what;
    std::function<std::string(Files&)> output;
    const char* message;
  } cases[] = {
      {"a folder that does not exist", [](Files& f) { return f.dir / "none/OUT.GOB"; },
       "cannot write "},
      {"a folder", [](Files& f) { return f.dir.path(); }, "is a directory"},
      {"the WAD itself", [](Files& f) { return f.wad; }, "the archive would replace it"},
      {"the palette itself", [](Files& f) { return f.palette; }, "the archive would replace it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Files f;
    const std::vector<uint8_t> wad = testing_support::ReadBytes(f.wad);
    std::vector<std::string> args = f.Args();
    args[5] = c.output(f);
    const Outcome r = RunArgs(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.stop.find(c.message), std::string::npos) << r.stop;
    EXPECT_EQ(testing_support::ReadBytes(f.wad), wad);
    EXPECT_FALSE(testing_support::FileExistsOnHost(f.dir / "none"));
  }
}

}  // namespace
