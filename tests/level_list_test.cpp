// The level list JEDI.LVL: its layout, the spellings the reader takes, its faults with
// their lines, and what the writer refuses.
#include "level/level_list.h"

#include <gtest/gtest.h>

#include <string>

#include "support/level_text_cases.h"

namespace {

using level::LevelList;
using level::ReadLevelList;
using level::WriteLevelList;
using testing_support::ExpectEachFault;
using testing_support::FaultList;

const std::string kText =
    "LEVELS 2\r\n"
    "Mission One,  SECBASE, L:\\LEVELS\\SECBASE\\\r\n"
    "Go, then Run, MYLEVEL, L:\\LEVELS\\MYLEVEL\\\r\n";

TEST(LevelList, WritesTheGameLayoutAndReadsItBack) {
  LevelList list;
  list.levels = {{"Mission One", "SECBASE", level::UnusedLevelPath("SECBASE")},
                 {"Go, then Run", "MYLEVEL", level::UnusedLevelPath("MYLEVEL")}};
  EXPECT_EQ(WriteLevelList(list), kText);
  const LevelList back = ReadLevelList(kText);
  EXPECT_TRUE(back.faults.Empty()) << FaultList(back.faults);
  EXPECT_EQ(WriteLevelList(back), kText);
  EXPECT_EQ(back.countLine, 1);
  ASSERT_EQ(back.levels.size(), 2u);
  EXPECT_EQ(back.levels[1].title, "Go, then Run");
  EXPECT_EQ(back.levels[1].name, "MYLEVEL");
  EXPECT_EQ(back.levels[1].path, "L:\\LEVELS\\MYLEVEL\\");
  EXPECT_EQ(back.levels[1].line, 3);
  EXPECT_EQ(WriteLevelList(LevelList{}), "LEVELS 0\r\n");
}

TEST(LevelList, TakesAnySpacingAndCase) {
  struct Case {
    std::string text;
    std::string written;
  } cases[] = {
      {"levels 1\nMission One,SECBASE,L:\\X\\", "LEVELS 1\r\nMission One,  SECBASE, L:\\X\\\r\n"},
      {"\r\nLEVELS\t1\r\n\r\n  Mission One ,\tSECBASE ,  \r\n",
       "LEVELS 1\r\nMission One,  SECBASE,\r\n"},
      {"LEVELS 1\r\nA Longer Title Here, LONGNAME, P\r\n",
       "LEVELS 1\r\nA Longer Title Here, LONGNAME, P\r\n"},
      {"LEVELS 1\r\n, SECBASE\r\n", "LEVELS 1\r\n,             SECBASE,\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const LevelList list = ReadLevelList(c.text);
    EXPECT_TRUE(list.faults.Empty()) << FaultList(list.faults);
    EXPECT_EQ(WriteLevelList(list), c.written);
  }
}

TEST(LevelList, CollectsEachFaultWithItsLineAndReadsOn) {
  ExpectEachFault(
      {
          {"more levels counted",
           "LEVELS 3" + kText.substr(8),
           {1, level::kCheckCount, "LEVELS gives 3, but 2 levels follow"},
           2},
          {"a count of two billion",
           "LEVELS 2000000000" + kText.substr(8),
           {1, level::kCheckCount, "LEVELS gives 2000000000, but 2 levels follow"},
           2},
          {"a word for the count",
           "LEVELS two" + kText.substr(8),
           {1, level::kCheckNumber, "a whole number after LEVELS, found \"two\""},
           2},
          {"a line without commas",
           kText + "SECBASE\r\n",
           {4, level::kCheckParse, "expected a level: title, name, path; found \"SECBASE\""},
           2},
          {"no name",
           "LEVELS 3" + kText.substr(8) + "Title, , P\r\n",
           {4, level::kCheckParse, "expected the level's file name"},
           3},
          {"another first line",
           "LEVEL 2" + kText.substr(8),
           {1, level::kCheckMagic,
            "not a level list: expected LEVELS and the count as the first line, found \"LEVEL\""},
           0},
          {"empty", "", {1, level::kCheckMagic, "found an empty file"}, 0},
          {"binary", std::string("\0\0\0\x01", 4), {1, level::kCheckMagic, "found \"\\x00"}, 0},
      },
      ReadLevelList, [](const auto& f) { return f.levels.size(); });
}

TEST(LevelList, RefusesToWriteWhatWouldNotReadBack) {
  const level::LevelListEntry cases[] = {
      {"Title", "", "P"},          {"Title", "SEC,BASE", "P"},
      {"Title", "SECBASE", "P,Q"}, {"Two\r\nLines", "SECBASE", "P"},
      {" Title", "SECBASE", "P"},  {"Title", "SECBASE ", "P"},
  };
  for (const level::LevelListEntry& e : cases) {
    SCOPED_TRACE(e.title + "|" + e.name + "|" + e.path);
    LevelList list;
    list.levels = {e};
    EXPECT_THROW(WriteLevelList(list), std::invalid_argument);
  }
}

}  // namespace
