// The scripts of a mission on the small map of mission_fixtures.h: each kind of DOOM
// special as the items it becomes (stops, speeds, keys, what fires the trigger, whether
// it turns itself off), the exits, the manual doors, and what is left out and counted.
#include "wadlevel/mission_scripts.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "level/gol_file.h"
#include "level/inf_file.h"
#include "level/lev_reader.h"
#include "support/mission_fixtures.h"

namespace {

using testing_support::kSharedLine;
using testing_support::kWestLine;
using wadlevel::Outcome;

std::string Number(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

std::string Target(const level::InfTarget& t) {
  return t.wall < 0 ? t.sector : t.sector + "(" + std::to_string(t.wall) + ")";
}

// Each item but `complete` on one line: "s1: elevator move_floor speed 4.375 stops -4
// hold, 0 terminate" or "s0(0): trigger switch1 clients s1 messages s0(0) master_off".
std::vector<std::string> Items(const level::InfFile& inf) {
  std::vector<std::string> out;
  for (const level::InfItem& item : inf.items) {
    if (item.name == wadlevel::kCompleteSector) continue;
    for (const level::InfClass& c : item.classes) {
      std::string line = item.name + (item.num >= 0 ? "(" + std::to_string(item.num) + ")" : "") +
                         ": " + c.kind + (c.type.empty() ? "" : " " + c.type);
      if (c.eventMask) line += " mask " + std::to_string(*c.eventMask);
      if (!c.key.empty()) line += " key " + c.key;
      if (c.speed) line += " speed " + Number(*c.speed);
      for (size_t i = 0; i < c.stops.size(); ++i) {
        const level::InfStop& s = c.stops[i];
        line += (i ? ", " : " stops ") + Number(s.value) + " ";
        line += s.action == level::InfStopAction::kHold        ? "hold"
                : s.action == level::InfStopAction::kTerminate ? "terminate"
                : s.action == level::InfStopAction::kComplete  ? "complete"
                                                               : Number(s.seconds);
      }
      for (size_t i = 0; i < c.clients.size(); ++i)
        line += (i ? ", " : " clients ") + Target(c.clients[i].target);
      for (size_t i = 0; i < c.messages.size(); ++i) {
        const level::InfMessage& m = c.messages[i];
        line += (i ? ", " : " messages ") + Target(m.target) + " " + m.message;
        if (m.goal) line += " " + std::to_string(*m.goal);
      }
      out.push_back(line);
    }
  }
  return out;
}

struct Special {
  int line;
  int16_t special;
  int16_t tag = 1;
};

struct ScriptCase {
  const char* what;
  std::vector<Special> specials;
  std::vector<std::string> items;
  const char* counted = nullptr;  // a kind left out or approximated, once
  Outcome outcome = Outcome::kLeftOut;
};

wadlevel::Mission Convert(const std::vector<Special>& specials) {
  samples::WadMap map = testing_support::MissionMap();
  for (const Special& s : specials) {
    map.linedefs[static_cast<size_t>(s.line)].special = s.special;
    map.linedefs[static_cast<size_t>(s.line)].tag = s.tag;
  }
  return testing_support::BuildFixtureMission(map);
}

// Sector 1 (the tagged one) has floor 32 and ceiling 96 (altitudes -4 and -12) and light
// 160 (ambient 20); its neighbour, sector 0, floor 0 and ceiling 128 (0 and -16). The
// west line is wall 0 of sector 0.
TEST(MissionScripts, EachKindOfSpecial) {
  const ScriptCase cases[] = {
      {"switch door, repeatable",
       {{kWestLine, 63}},
       {"s1: elevator move_ceiling speed 8.75 stops -12 hold, -15.5 4",
        "s0(0): trigger switch1 clients s1"}},
      {"switch door, once: the trigger turns itself off",
       {{kWestLine, 29}},
       {"s1: elevator move_ceiling speed 8.75 stops -12 hold, -15.5 4",
        "s0(0): trigger switch1 clients s1 messages s0(0) master_off"}},
      {"door that stays open",
       {{kWestLine, 61}},
       {"s1: elevator move_ceiling speed 8.75 stops -12 hold, -15.5 terminate",
        "s0(0): trigger switch1 clients s1"}},
      {"door that closes",
       {{kWestLine, 42}},
       {"s1: elevator move_ceiling speed 8.75 stops -12 hold, -4 terminate",
        "s0(0): trigger switch1 clients s1"}},
      {"walk-over door that closes, waits and opens",
       {{kWestLine, 76}},
       {"s1: elevator move_ceiling speed 8.75 stops -12 hold, -4 30",
        "s0(0): trigger mask 3 clients s1"}},
      {"fast door with a key",
       {{kWestLine, 99}},
       {"s1: elevator move_ceiling key blue speed 35 stops -12 hold, -15.5 terminate",
        "s0(0): trigger switch1 clients s1"}},
      {"shot door",
       {{kWestLine, 46}},
       {"s1: elevator move_ceiling speed 8.75 stops -12 hold, -15.5 terminate",
        "s0(0): trigger mask 256 clients s1"}},
      {"lift down to the lowest floor around, its own included",
       {{kWestLine, 62}},
       {"s1: elevator move_floor speed 17.5 stops -4 hold, 0 3",
        "s0(0): trigger switch1 clients s1"}},
      {"fast lift",
       {{kWestLine, 123}},
       {"s1: elevator move_floor speed 35 stops -4 hold, 0 3",
        "s0(0): trigger switch1 clients s1"}},
      {"floor down to the lowest",
       {{kWestLine, 23}},
       {"s1: elevator move_floor speed 4.375 stops -4 hold, 0 terminate",
        "s0(0): trigger switch1 clients s1 messages s0(0) master_off"}},
      {"floor up to the lowest ceiling around, at most its own",
       {{kWestLine, 5}},
       {"s1: elevator move_floor speed 4.375 stops -4 hold, -12 terminate",
        "s0(0): trigger mask 3 clients s1 messages s0(0) master_off"}},
      {"floor up to the next higher floor: none is higher, it stays",
       {{kWestLine, 18}},
       {"s1: elevator move_floor speed 4.375 stops -4 hold, -4 terminate",
        "s0(0): trigger switch1 clients s1 messages s0(0) master_off"}},
      {"floor down to the highest floor around",
       {{kWestLine, 19}},
       {"s1: elevator move_floor speed 4.375 stops -4 hold, 0 terminate",
        "s0(0): trigger mask 3 clients s1 messages s0(0) master_off"}},
      {"turbo floor down to the highest floor around + 8",
       {{kWestLine, 36}},
       {"s1: elevator move_floor speed 17.5 stops -4 hold, -1 terminate",
        "s0(0): trigger mask 3 clients s1 messages s0(0) master_off"}},
      {"floor up by 512",
       {{kWestLine, 140}},
       {"s1: elevator move_floor speed 4.375 stops -4 hold, -68 terminate",
        "s0(0): trigger switch1 clients s1 messages s0(0) master_off"}},
      {"shot floor up to the lowest ceiling",
       {{kWestLine, 24}},
       {"s1: elevator move_floor speed 4.375 stops -4 hold, -12 terminate",
        "s0(0): trigger mask 256 clients s1 messages s0(0) master_off"}},
      {"ceiling down to the floor",
       {{kWestLine, 41}},
       {"s1: elevator move_ceiling speed 4.375 stops -12 hold, -4 terminate",
        "s0(0): trigger switch1 clients s1 messages s0(0) master_off"}},
      {"ceiling down to 8 above the floor",
       {{kWestLine, 44}},
       {"s1: elevator move_ceiling speed 4.375 stops -12 hold, -5 terminate",
        "s0(0): trigger mask 3 clients s1 messages s0(0) master_off"}},
      {"ceiling up to the highest around",
       {{kWestLine, 40}},
       {"s1: elevator move_ceiling speed 4.375 stops -12 hold, -16 terminate",
        "s0(0): trigger mask 3 clients s1 messages s0(0) master_off"}},
      {"light to 255",
       {{kWestLine, 13}},
       {"s1: elevator change_light speed 0 stops 20 hold, 31 terminate",
        "s0(0): trigger mask 3 clients s1 messages s0(0) master_off"}},
      {"light to 35, repeatable",
       {{kWestLine, 79}},
       {"s1: elevator change_light speed 0 stops 20 hold, 4 terminate",
        "s0(0): trigger mask 3 clients s1"}},
      {"a floor that also takes a flat: the move kept, the flat counted",
       {{kWestLine, 14}},
       {"s1: elevator move_floor speed 4.375 stops -4 hold, -8 terminate",
        "s0(0): trigger switch1 clients s1 messages s0(0) master_off"},
       "floor's change of texture",
       Outcome::kApproximated},
      {"exit switch",
       {{kWestLine, 11}},
       {"s0(0): trigger switch1 messages complete complete 0, s0(0) master_off"}},
      {"walk-over exit",
       {{kWestLine, 52}},
       {"s0(0): trigger mask 3 messages complete complete 0, s0(0) master_off"}},
      {"secret exits end the level too",
       {{kWestLine, 51}, {1, 124}},
       {"s0(0): trigger switch1 messages complete complete 0, s0(0) master_off",
        "s0(1): trigger mask 3 messages complete complete 0, s0(1) master_off"}},
      {"manual door with a key, opened by the use key on its walls",
       {{kSharedLine, 26, 0}},
       {"s1: elevator move_ceiling mask 48 key blue speed 8.75 stops -12 hold, -15.5 4"}},
      {"fast manual door",
       {{kSharedLine, 117, 0}},
       {"s1: elevator move_ceiling mask 48 speed 35 stops -12 hold, -15.5 4"}},
      {"manual door that stays open",
       {{kSharedLine, 31, 0}},
       {"s1: elevator move_ceiling mask 48 speed 8.75 stops -12 hold, -15.5 terminate"},
       "manual door that stays open",
       Outcome::kApproximated},
      {"the plain manual door: the sector's door flag, no item", {{kSharedLine, 1, 0}}, {}},
      {"two lines of one motion share the elevator",
       {{kWestLine, 62}, {1, 88}},
       {"s1: elevator move_floor speed 17.5 stops -4 hold, 0 3",
        "s0(0): trigger switch1 clients s1", "s0(1): trigger mask 3 clients s1"}},
      {"floor and ceiling of one sector move apart",
       {{kWestLine, 63}, {1, 23}},
       {"s1: elevator move_ceiling speed 8.75 stops -12 hold, -15.5 4",
        "s1: elevator move_floor speed 4.375 stops -4 hold, 0 terminate",
        "s0(0): trigger switch1 clients s1",
        "s0(1): trigger switch1 clients s1 messages s0(1) master_off"}},
      {"a second motion of one surface is left out whole",
       {{kWestLine, 63}, {1, 61}},
       {"s1: elevator move_ceiling speed 8.75 stops -12 hold, -15.5 4",
        "s0(0): trigger switch1 clients s1"},
       "sector already moved"},
      {"a tagged special on the door flag's ceiling is left out",
       {{kSharedLine, 1, 0}, {kWestLine, 61}},
       {},
       "sector already moved"},
      {"teleporter", {{kWestLine, 97}}, {}, "teleporter (line special)"},
      {"crusher", {{kWestLine, 6}}, {}, "crusher (line special)"},
      {"unknown special", {{kWestLine, 999}}, {}, "unknown special 999"},
      {"tag 0", {{kWestLine, 63, 0}}, {}, "tagged special of tag 0"},
      {"a tag no sector has", {{kWestLine, 63, 5}}, {}, "special whose tag no sector has"},
  };
  for (const ScriptCase& c : cases) {
    SCOPED_TRACE(c.what);
    const wadlevel::Mission mission = Convert(c.specials);
    const level::InfFile inf =
        level::ReadInfFile(testing_support::MissionText(mission, "SECBASE.INF"));
    EXPECT_TRUE(inf.faults.Empty());
    EXPECT_EQ(Items(inf), c.items);
    EXPECT_EQ(mission.infItems, static_cast<int>(inf.items.size()));
    if (c.counted) {
      EXPECT_EQ(mission.tally.Of(c.outcome, c.counted), 1) << c.counted;
    }
    // Nothing is counted that the case does not expect.
    EXPECT_EQ(mission.tally.Lines().size(), c.counted ? 1u : 0u);
  }
}

// Every sector an item addresses has its name in the level, and no other sector has.
TEST(MissionScripts, AddressedSectorsAreNamedAndCompleteEndsTheLevel) {
  const wadlevel::Mission mission = Convert({{kWestLine, 63}});
  const level::LevLevel lev =
      level::ReadLevel(testing_support::MissionText(mission, "SECBASE.LEV"));
  ASSERT_EQ(lev.sectors.size(), 3u);
  EXPECT_EQ(lev.sectors[0].name, "s0");
  EXPECT_EQ(lev.sectors[1].name, "s1");
  const level::LevSector& complete = lev.sectors[2];
  EXPECT_EQ(complete.name, "complete");
  for (const level::LevWall& w : complete.walls) EXPECT_EQ(w.adjoin, -1);
  for (const level::LevVertex& v : complete.vertices) EXPECT_GT(v.x, 384 / 8.0);

  const level::InfFile inf =
      level::ReadInfFile(testing_support::MissionText(mission, "SECBASE.INF"));
  const level::InfItem& last = inf.items.back();
  EXPECT_EQ(last.name, "complete");
  ASSERT_EQ(last.classes.size(), 1u);
  EXPECT_EQ(last.classes[0].type, "move_floor");
  ASSERT_EQ(last.classes[0].stops.size(), 2u);
  EXPECT_EQ(last.classes[0].stops[0].action, level::InfStopAction::kHold);
  EXPECT_EQ(last.classes[0].stops[1].action, level::InfStopAction::kComplete);
  EXPECT_FALSE(mission.hasExit);
  EXPECT_EQ(
      mission.warnings,
      std::vector<std::string>{"MAP01 has no exit line: the level loads but cannot be finished"});

  const level::GoalFile goals =
      level::ReadGoalFile(testing_support::MissionText(mission, "SECBASE.GOL"));
  ASSERT_EQ(goals.goals.size(), 1u);
  EXPECT_EQ(goals.goals[0].number, 0);
  EXPECT_EQ(goals.goals[0].trigger, 0);
}

}  // namespace
