// The objects of a mission on the small map of mission_fixtures.h: the player and the
// restart point at the player 1 start, each thing through the table on the floor under
// it, its difficulty and facing, the file tables, and what is left out or approximated.
#include "wadlevel/mission_objects.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "level/o_file.h"
#include "support/mission_fixtures.h"
#include "wadlevel/mission_error.h"

namespace {

using wadlevel::Outcome;

level::ObjectFile Objects(const wadlevel::Mission& mission) {
  level::ObjectFile file =
      level::ReadObjectFile(testing_support::MissionText(mission, "SECBASE.O"));
  EXPECT_TRUE(file.faults.Empty());
  return file;
}

// "SPRITE 0 STORM1 X 4 Y -4 Z 8 YAW 0 DIFF 1"
std::string Summary(const level::LevelObject& o) {
  std::ostringstream out;
  out << o.className << " " << o.data << " " << (o.logics.empty() ? "-" : o.logics[0].value)
      << " X " << o.x << " Y " << o.y << " Z " << o.z << " YAW " << o.yaw << " DIFF " << o.diff;
  return out.str();
}

struct ThingCase {
  const char* what;
  wad::MapThing thing;
  const char* object;             // the object's summary, or nothing when left out
  const char* counted = nullptr;  // the kind counted, once
  Outcome outcome = Outcome::kLeftOut;
};

// Sector 0 (x 0 to 256) has its floor at 0, sector 1 (x 256 to 384) at 32 (altitude -4).
TEST(MissionObjects, EachThingThroughTheTable) {
  const ThingCase cases[] = {
      {"an enemy on the floor under it, facing north",
       {320, 64, 90, 3004, 7},
       "SPRITE 0 STORM1 X 40 Y -4 Z 8 YAW 0 DIFF 1"},
      {"an item, facing west", {64, 32, 180, 2011, 7}, "FRAME 0 MEDKIT X 8 Y 0 Z 4 YAW 270 DIFF 1"},
      {"easy only", {8, 8, 0, 3004, 1}, "SPRITE 0 STORM1 X 1 Y 0 Z 1 YAW 90 DIFF -1"},
      {"easy and medium", {8, 8, 0, 3004, 3}, "SPRITE 0 STORM1 X 1 Y 0 Z 1 YAW 90 DIFF -2"},
      {"medium and hard", {8, 8, 0, 3004, 6}, "SPRITE 0 STORM1 X 1 Y 0 Z 1 YAW 90 DIFF 2"},
      {"hard only, deaf", {8, 8, 0, 3004, 4 | 8}, "SPRITE 0 STORM1 X 1 Y 0 Z 1 YAW 90 DIFF 3"},
      {"medium alone",
       {8, 8, 0, 3004, 2},
       "SPRITE 0 STORM1 X 1 Y 0 Z 1 YAW 90 DIFF 2",
       "thing of skills medium as DIFF 2",
       Outcome::kApproximated},
      {"easy and hard",
       {8, 8, 0, 3004, 5},
       "SPRITE 0 STORM1 X 1 Y 0 Z 1 YAW 90 DIFF 1",
       "thing of skills easy and hard as DIFF 1",
       Outcome::kApproximated},
      {"a type the table does not map", {8, 8, 0, 2035, 7}, nullptr, "thing type 2035"},
      {"multiplayer only", {8, 8, 0, 3004, 7 | 16}, nullptr, "multiplayer-only thing"},
      {"of no skill", {8, 8, 0, 3004, 8}, nullptr, "thing of no skill"},
      {"outside every sector", {-64, 8, 0, 3004, 7}, nullptr, "thing in no sector"},
      {"an earlier player 1 start", {8, 8, 0, 1, 7}, nullptr, "player 1 start before the last"},
  };
  for (const ThingCase& c : cases) {
    SCOPED_TRACE(c.what);
    samples::WadMap map = testing_support::MissionMap();
    map.things.insert(map.things.begin(), c.thing);
    const wadlevel::Mission mission = testing_support::BuildFixtureMission(map);
    const level::ObjectFile file = Objects(mission);
    ASSERT_EQ(file.objects.size(), c.object ? 3u : 2u);
    if (c.object) {
      EXPECT_EQ(Summary(file.objects[2]), c.object);
    }
    if (c.counted) {
      EXPECT_EQ(mission.tally.Of(c.outcome, c.counted), 1) << c.counted;
    }
    EXPECT_EQ(mission.tally.Lines().size(), c.counted ? 1u : 0u);
  }
}

TEST(MissionObjects, PlayerAndRestartPointAtTheLastPlayerOneStart) {
  samples::WadMap map = testing_support::MissionMap();
  map.things.push_back({320, 200, 270, 1, 0});  // in sector 1, facing south
  const level::ObjectFile file = Objects(testing_support::BuildFixtureMission(map));
  ASSERT_EQ(file.objects.size(), 2u);
  const level::LevelObject& player = file.objects[0];
  EXPECT_EQ(Summary(player), "SPIRIT 0 PLAYER X 40 Y -4 Z 25 YAW 180 DIFF 1");
  EXPECT_TRUE(player.eye);
  EXPECT_EQ(Summary(file.objects[1]), "SAFE 0 - X 40 Y -4 Z 25 YAW 180 DIFF 1");
  for (const level::ObjectTable& table : file.tables) EXPECT_TRUE(table.files.empty());
}

// Each file is listed once, and an object's DATA is its file's place in its table.
TEST(MissionObjects, FileTablesListEachFileOnce) {
  samples::WadMap map = testing_support::MissionMap();
  for (int16_t type : {3004, 3001, 9, 2011, 2007, 2012}) map.things.push_back({64, 64, 0, type, 7});
  const level::ObjectFile file = Objects(testing_support::BuildFixtureMission(map));
  auto names = [](const level::ObjectTable& t) {
    std::vector<std::string> out;
    for (const auto& e : t.files) out.push_back(e.name);
    return out;
  };
  EXPECT_EQ(names(file.tables[level::kSpriteTable]),
            (std::vector<std::string>{"STORMFIN.WAX", "OFFCFIN.WAX"}));
  EXPECT_EQ(names(file.tables[level::kFrameTable]),
            (std::vector<std::string>{"IMEDKIT.FME", "IENERGY.FME"}));
  std::vector<int> data;
  for (size_t i = 2; i < file.objects.size(); ++i) data.push_back(file.objects[i].data);
  EXPECT_EQ(data, (std::vector<int>{0, 1, 0, 0, 1, 0}));
}

TEST(MissionObjects, ATableOfTheModdersOwn) {
  samples::WadMap map = testing_support::MissionMap();
  map.things.push_back({64, 64, 0, 2035, 7});
  map.things.push_back({64, 64, 0, 3004, 7});
  wadlevel::MissionRequest request;
  request.things = wadlevel::ThingTable::Parse("# barrels\n2035 BARREL SPRITE BARREL.WAX\n");
  const wadlevel::Mission mission = testing_support::BuildFixtureMission(map, request);
  const level::ObjectFile file = Objects(mission);
  ASSERT_EQ(file.objects.size(), 3u);
  EXPECT_EQ(Summary(file.objects[2]), "SPRITE 0 BARREL X 8 Y 0 Z 8 YAW 90 DIFF 1");
  EXPECT_EQ(mission.tally.Of(Outcome::kLeftOut, "thing type 3004"), 1);
}

TEST(MissionObjects, AMapWithoutAUsablePlayerStartIsRefused) {
  struct Case {
    const char* what;
    std::vector<wad::MapThing> things;
    const char* message;
  } cases[] = {
      {"no start", {{64, 64, 0, 3004, 7}}, "MAP01 has no player 1 start"},
      {"only the second player's", {{64, 64, 0, 2, 7}}, "MAP01 has no player 1 start"},
      {"outside every sector",
       {{500, 64, 0, 1, 7}},
       "MAP01's player 1 start (500, 64) lies in no sector"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    samples::WadMap map = testing_support::MissionMap();
    map.things = c.things;
    try {
      testing_support::BuildFixtureMission(map);
      ADD_FAILURE() << "converted";
    } catch (const wadlevel::MissionError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

}  // namespace
