// The level checks, run in-process on a small level in memory: the clean level has no
// finding, and each case breaks one check of the table (and only it) and gets exactly
// the findings expected. Every check of the table has a case, and every one is in the
// man page's list.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "level/check_levels.h"
#include "level/check_table.h"
#include "support/level_fixtures.h"
#include "support/run_program.h"

namespace {

using testing_support::LevelFixture;

std::vector<std::string> Check(const LevelFixture& f) {
  level::SourceChain chain;
  auto mission = std::make_unique<level::MemorySource>("MISSION.GOB");
  for (const auto& [name, bytes] : f.Mission()) mission->Put(name, bytes);
  auto game = std::make_unique<level::MemorySource>("GAME.GOB");
  for (const auto& [name, bytes] : f.game) game->Put(name, bytes);
  chain.Add(std::move(mission));
  chain.Add(std::move(game));
  level::Findings findings;
  level::CheckArchiveLevels(chain, findings);
  std::vector<std::string> lines;
  for (const level::Finding& finding : findings.Sorted())
    lines.push_back(level::FindingLine(finding));
  return lines;
}

// Replaces from by to in line n (from 1) of a text file of the mission.
std::function<void(LevelFixture&)> Edit(const char* file, int n, std::string from, std::string to) {
  return [=](LevelFixture& f) {
    std::string& line = f.texts.at(file).at(static_cast<size_t>(n - 1));
    const size_t at = line.find(from);
    ASSERT_NE(at, std::string::npos) << file << " line " << n << ": " << line;
    line.replace(at, from.size(), to);
  };
}

std::function<void(LevelFixture&)> Remove(const char* file) {
  return [=](LevelFixture& f) {
    if (!f.texts.erase(file) && !f.binaries.erase(file)) {
      ASSERT_EQ(f.game.erase(file), 1u) << file;
    }
  };
}

std::function<void(LevelFixture&)> PutBytes(const char* file, std::vector<uint8_t> bytes) {
  return [=](LevelFixture& f) { f.binaries[file] = bytes; };
}

struct Case {
  const char* check;
  std::vector<std::function<void(LevelFixture&)>> edits;
  std::vector<std::string> findings;
};

std::vector<Case> Cases() {
  const std::string lev = "MISSION.GOB:SECBASE.LEV:";
  const std::string o = "MISSION.GOB:SECBASE.O:";
  const std::string inf = "MISSION.GOB:SECBASE.INF:";
  const std::string gol = "MISSION.GOB:SECBASE.GOL:";
  return {
      {"file.lev-missing",
       {Remove("SECBASE.LEV"), Remove("JEDI.LVL")},
       {"MISSION.GOB: error: file.lev-missing: no JEDI.LVL and no .LEV file: not a level's "
        "archive"}},
      {"file.missing",
       {Remove("SECBASE.GOL")},
       {"MISSION.GOB:SECBASE.GOL: warning: file.missing: no SECBASE.GOL in MISSION.GOB or any "
        "--with archive; the game takes the replaced level's"}},
      {"text.magic",
       {Edit("SECBASE.LEV", 1, "LEV", " LEV")},
       {lev + "1: error: text.magic: blanks before \"LEV 2.1\""}},
      {"text.parse",
       {Edit("SECBASE.O", 2, "LEVELNAME", "LEVELNAM")},
       {o + "2: error: text.parse: expected a keyword of the objects file, found \"LEVELNAM\""}},
      {"text.number",
       {Edit("SECBASE.LEV", 13, "20", "2x")},
       {lev + "13: error: text.number: expected a whole number after AMBIENT, found \"2x\""}},
      {"text.count",
       {Edit("SECBASE.O", 9, "4", "5")},
       {o + "9: error: text.count: OBJECTS gives 5, but 4 objects follow"}},
      {"lev.vertex",
       {Edit("SECBASE.LEV", 27, "LEFT: 0", "LEFT: 7")},
       {lev + "27: error: lev.vertex: LEFT 7 is not a vertex of sector 0, which has vertices 0 "
              "to 3"}},
      {"lev.texture-index",
       {Edit("SECBASE.LEV", 29, "MID: 0", "MID: 3")},
       {lev + "29: error: lev.texture-index: sector 0 wall 2: MID 3 is not one of the 3 textures "
              "(0 to 2)"}},
      {"lev.adjoin-range",
       {Edit("SECBASE.LEV", 47, "ADJOIN: -1", "ADJOIN: 3")},
       {lev + "47: error: lev.adjoin-range: sector 1 wall 0: ADJOIN 3 is not a sector (0 to 2)"}},
      {"lev.adjoin-mirror",
       {Edit("SECBASE.LEV", 50, "MIRROR: 1", "MIRROR: 2")},
       {lev + "28: error: lev.adjoin-mirror: sector 0 wall 1 adjoins sector 1 wall 3, which "
              "adjoins sector 0 wall 2",
        lev + "50: error: lev.adjoin-mirror: sector 1 wall 3 adjoins sector 0 wall 2, which "
              "adjoins nothing"}},
      {"lev.adjoin-mirror",
       {Edit("SECBASE.LEV", 45, "Z: 32.00", "Z: 30.00")},
       {lev + "28: error: lev.adjoin-mirror: sector 0 wall 1 adjoins sector 1 wall 3, but the two "
              "do not join the same two vertices in opposite directions"}},
      {"lev.loop",
       {Edit("SECBASE.LEV", 69, "LEFT: 2 RIGHT: 3", "LEFT: 2 RIGHT: 0")},
       {lev + "70: error: lev.loop: sector 2: its walls do not close into loops: at vertex 0, the "
              "end of wall 3, no other wall goes on"}},
      {"lev.palette",
       {Edit("SECBASE.LEV", 3, "SECBASE.PAL", "OTHER.PAL")},
       {lev + "3: warning: lev.palette: PALETTE \"OTHER.PAL\" is in none of the archives (give "
              "the game's archive with --with)"}},
      {"lev.floor-ceiling",
       {Edit("SECBASE.LEV", 57, "-16.00", "4.00")},
       {lev + "51: error: lev.floor-ceiling: sector 2: the floor (0) is above the ceiling (4); "
              "altitudes grow downward"}},
      {"lev.closed",
       {Edit("SECBASE.LEV", 37, "-32.00", "0.00")},
       {lev + "31: warning: lev.closed: sector 1: the floor and the ceiling are both at 0, and "
              "nothing opens it"}},
      {"bm.missing",
       {Remove("FLOOR.BM")},
       {lev + "8: warning: bm.missing: TEXTURE \"FLOOR.BM\" is in none of the archives (give the "
              "game's textures with --with)"}},
      {"bm.format",
       {PutBytes("FLOOR.BM", {'B', 'M'})},
       {"MISSION.GOB:FLOOR.BM: error: bm.format: not a BM file: it does not begin with \"BM \" "
        "and the byte 0x1E"}},
      {"bm.height",
       {PutBytes("WALL.BM", testing_support::BmTexture(64, 100))},
       {"MISSION.GOB:WALL.BM: error: bm.height: a wall texture of 64 x 100: its height must be a "
        "power of two (MISSION.GOB:SECBASE.LEV line 27: sector 0 wall 0 and 35 more uses)"}},
      {"bm.flat-size",
       {PutBytes("FLOOR.BM", testing_support::BmTexture(32, 64))},
       {"MISSION.GOB:FLOOR.BM: warning: bm.flat-size: a floor or ceiling texture of 32 x 64, not "
        "64 x 64 (MISSION.GOB:SECBASE.LEV line 11: sector 0 floor and 4 more uses)"}},
      {"o.data",
       {Edit("SECBASE.O", 16, "DATA: 0", "DATA: 1")},
       {o + "16: error: o.data: SPRITE DATA 1 is not one of the 1 files of SPRS (0 to 0)"}},
      {"o.file-missing",
       {Remove("STORMFIN.WAX")},
       {o + "5: warning: o.file-missing: SPR: \"STORMFIN.WAX\" is in none of the archives (give "
            "the game's archives with --with)"}},
      {"o.player-missing",
       {Edit("SECBASE.O", 12, "PLAYER", "MOUSEBOT")},
       {o + "9: error: o.player-missing: no SPIRIT with LOGIC: PLAYER: the level has no player to "
            "start"}},
      {"o.player-twice",
       {Edit("SECBASE.O", 15, "CLASS: SAFE", "CLASS: SPIRIT"),
        Edit("SECBASE.O", 15, "DIFF: 1", "DIFF: 1\r\n SEQ\r\n  LOGIC: PLAYER\r\n SEQEND")},
       {o + "15: warning: o.player-twice: a second SPIRIT with LOGIC: PLAYER (the first is on "
            "line 10)"}},
      {"o.player-place",
       {Edit("SECBASE.O", 10, "X: 16.00", "X: 200.00")},
       {o + "10: error: o.player-place: the player at X 200, Z 16 is in no sector: the game "
            "crashes at the start"}},
      {"o.player-place",
       {Edit("SECBASE.O", 10, "Y: 0.00", "Y: -20.00")},
       {o + "10: error: o.player-place: the player's Y -20 is not between the ceiling (-16) and "
            "the floor (0) of sector 0: the game crashes at the start"}},
      {"o.outside",
       {Edit("SECBASE.O", 20, "X: 8.00", "X: -8.00")},
       {o + "20: warning: o.outside: FRAME at X -8, Z 8 is in no sector"}},
      {"o.diff",
       {Edit("SECBASE.O", 20, "DIFF: -3", "DIFF: -4")},
       {o + "20: warning: o.diff: DIFF -4 is not one of -3 to 3"}},
      {"inf.address",
       {Edit("SECBASE.INF", 10, "num: 0", "num: 4")},
       {inf + "10: error: inf.address: item: line: sector \"room\" (sector 0) has no wall 4 (4 "
              "walls)"}},
      {"inf.name-unique",
       {Edit("SECBASE.LEV", 32, "yard", "room")},
       {inf + "10: warning: inf.name-unique: \"room\" names 2 sectors (0, 1): the game sends its "
              "messages to one of them"}},
      {"inf.target",
       {Edit("SECBASE.INF", 13, "complete", "nowhere")},
       {inf + "13: error: inf.target: client: \"nowhere\": no sector is named \"nowhere\""}},
      {"inf.complete-missing",
       {Edit("SECBASE.INF", 4, "complete", "yard")},
       {gol + "2: warning: inf.complete-missing: goal 0 (TRIG) needs an elevator named "
              "\"complete\", and MISSION.GOB:SECBASE.INF has none: the level cannot be completed"}},
      {"inf.complete-stop",
       {Edit("SECBASE.INF", 8, "complete", "hold")},
       {inf + "6: warning: inf.complete-stop: the elevator \"complete\" has no last stop with "
              "complete: the level cannot end"}},
      {"inf.trigger-empty",
       {Edit("SECBASE.INF", 14, "0", "0\r\n    class: trigger standard")},
       {inf + "15: warning: inf.trigger-empty: a trigger without client: or message: does "
              "nothing"}},
      {"gol.duplicate",
       {Edit("SECBASE.GOL", 2, "TRIG: 0", "TRIG: 0\r\n  GOAL: 0  TRIG: 0")},
       {gol + "3: warning: gol.duplicate: goal 0 again (first on line 2)"}},
      {"gol.unfired",
       {Edit("SECBASE.GOL", 2, "TRIG: 0", "TRIG: 1")},
       {gol + "2: warning: gol.unfired: goal 0 (TRIG: 1) is completed by no message: to "
              "\"complete\" in MISSION.GOB:SECBASE.INF"}},
      {"list.level-missing",
       {Edit("JEDI.LVL", 1, "1", "2"),
        Edit("JEDI.LVL", 2, "\\SECBASE\\", "\\SECBASE\\\r\nTwo,  OTHER,  L:\\LEVELS\\OTHER\\")},
       {"MISSION.GOB:JEDI.LVL:3: error: list.level-missing: level OTHER: no OTHER.LEV in "
        "MISSION.GOB or any --with archive"}},
  };
}

TEST(LevelChecks, TheCleanLevelHasNoFinding) {
  EXPECT_EQ(Check(testing_support::CleanLevel()), std::vector<std::string>{});
}

TEST(LevelChecks, EachCaseBreaksItsCheckAlone) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.check);
    LevelFixture f = testing_support::CleanLevel();
    for (const auto& edit : c.edits) edit(f);
    EXPECT_EQ(Check(f), c.findings);
  }
}

TEST(LevelChecks, EveryCheckHasACaseAndIsInTheManPage) {
  std::set<std::string> cased;
  for (const Case& c : Cases()) cased.insert(c.check);
  const std::string page = testing_support::ReadText(DFKIT_SOURCE_DIR "/docs/man/levcheck.1");
  for (const level::CheckRow& row : level::CheckTable()) {
    const std::string name(row.name);
    // The two that memory cannot show have their cases with the bad input.
    if (name != level::kCheckUnreadable && name != level::kCheckArchive) {
      EXPECT_TRUE(cased.count(name)) << name << " has no case";
    }
    EXPECT_NE(page.find(".B " + name + "\n"), std::string::npos)
        << name << " is not in the man page";
  }
}

}  // namespace
