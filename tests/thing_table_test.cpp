#include "wadlevel/thing_table.h"

#include <gtest/gtest.h>

namespace {

using wadlevel::ObjectClass;
using wadlevel::ThingTable;

TEST(ThingTable, DefaultsCoverEveryListedType) {
  const auto table = ThingTable::Defaults();
  struct Row {
    int type;
    const char* logic;
    ObjectClass objectClass;
    const char* file;
  };
  const Row rows[] = {
      {3004, "STORM1", ObjectClass::kSprite, "STORMFIN.WAX"},
      {9, "STORM1", ObjectClass::kSprite, "STORMFIN.WAX"},
      {58, "G_GUARD", ObjectClass::kSprite, "GAMGUARD.WAX"},
      {38, "RED", ObjectClass::kFrame, "IKEYR.FME"},
      {2019, "SHIELD", ObjectClass::kSprite, "IARMOR.WAX"},
      {2004, "CANNON", ObjectClass::kFrame, "ICANNON.FME"},
  };
  for (const auto& r : rows) {
    const auto* m = table.Find(r.type);
    ASSERT_NE(m, nullptr) << r.type;
    EXPECT_EQ(m->logic, r.logic);
    EXPECT_EQ(m->objectClass, r.objectClass);
    EXPECT_EQ(m->file, r.file);
  }
  EXPECT_EQ(table.Rows().size(), 29u);
  EXPECT_EQ(table.Find(1), nullptr);     // the player start is not a thing of the table
  EXPECT_EQ(table.Find(2035), nullptr);  // a barrel: left out
}

TEST(ThingTable, ParsesATableFile) {
  const auto table = ThingTable::Parse(
      "# my own\r\n"
      "3004 STORM1 SPRITE STORMFIN.WAX\r\n"
      "\r\n"
      "  2035\tBARREL FRAME  IBARREL.FME\n"
      "3004 COMMANDO SPRITE COMMANDO.WAX");  // a type given again, no last line end
  ASSERT_EQ(table.Rows().size(), 2u);
  EXPECT_EQ(table.Find(3004)->logic, "COMMANDO");
  EXPECT_EQ(table.Find(2035)->file, "IBARREL.FME");
  EXPECT_EQ(table.Find(2035)->objectClass, ObjectClass::kFrame);
  EXPECT_EQ(table.Find(3001), nullptr);  // a table of one's own replaces the defaults
}

TEST(ThingTable, FaultsNameTheirLine) {
  struct Fault {
    const char* text;
    const char* what;
  };
  const Fault faults[] = {
      {"3004 STORM1 SPRITE\n", "line 1: expected DOOMTYPE LOGIC CLASS FILE, found 3 words"},
      {"\n3004 STORM1 SPRITE A.WAX extra\n",
       "line 2: expected DOOMTYPE LOGIC CLASS FILE, found 5 words"},
      {"30x4 STORM1 SPRITE A.WAX\n", "line 1: '30x4' is not a DOOM thing type"},
      {"99999 STORM1 SPRITE A.WAX\n", "line 1: '99999' is not a DOOM thing type"},
      {"-1 STORM1 SPRITE A.WAX\n", "line 1: '-1' is not a DOOM thing type"},
      {"3004 STORM1 3D A.3DO\n", "line 1: class '3D' is neither SPRITE nor FRAME"},
  };
  for (const auto& f : faults) {
    try {
      ThingTable::Parse(f.text);
      ADD_FAILURE() << f.text;
    } catch (const wadlevel::ThingTableError& e) {
      EXPECT_STREQ(e.what(), f.what);
    }
  }
}

TEST(ThingPlacement, DifficultyFromSkillFlags) {
  struct Case {
    int16_t flags;
    int diff;
    bool approximate;
  };
  const Case cases[] = {
      {1, -1, false}, {3, -2, false}, {7, 1, false}, {6, 2, false},
      {4, 3, false},  {2, 2, true},   {5, 1, true},  {7 | 8, 1, false},  // deaf changes nothing
  };
  for (const auto& c : cases) {
    const auto d = wadlevel::DifficultyOf(c.flags);
    ASSERT_TRUE(d) << c.flags;
    EXPECT_EQ(d->diff, c.diff) << c.flags;
    EXPECT_EQ(d->approximate, c.approximate) << c.flags;
  }
  EXPECT_FALSE(wadlevel::DifficultyOf(0));
  EXPECT_FALSE(wadlevel::DifficultyOf(8));
  EXPECT_FALSE(wadlevel::DifficultyOf(7 | 16));
}

TEST(ThingPlacement, YawFromDoomAngle) {
  const std::pair<int16_t, int> cases[] = {{0, 90},  {90, 0},   {180, 270}, {270, 180},
                                           {45, 45}, {360, 90}, {-90, 180}, {450, 0}};
  for (const auto& [angle, yaw] : cases) EXPECT_EQ(wadlevel::YawOf(angle), yaw) << angle;
}

}  // namespace
