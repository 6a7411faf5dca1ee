// The goals file: its layout, the spellings the reader takes, goals of other kinds kept,
// and its faults with their lines.
#include "level/gol_file.h"

#include <gtest/gtest.h>

#include <string>

#include "support/level_text_cases.h"

namespace {

using level::GoalFile;
using level::ReadGoalFile;
using level::WriteGoalFile;
using testing_support::ExpectEachFault;
using testing_support::FaultList;

TEST(GoalFile, WritesTheGameLayoutAndReadsEveryKindBack) {
  GoalFile f;
  f.goals = {{.number = 0, .trigger = 0},
             {.number = 1, .kind = "ITEM", .value = "PLANS"},
             {.number = 2, .trigger = 7}};
  const std::string text =
      "GOL 1.0\r\n  GOAL: 0  TRIG: 0\r\n  GOAL: 1  ITEM: PLANS\r\n  GOAL: 2  TRIG: 7\r\n";
  EXPECT_EQ(WriteGoalFile(f), text);
  const GoalFile back = ReadGoalFile(text);
  EXPECT_TRUE(back.faults.Empty()) << FaultList(back.faults);
  EXPECT_EQ(WriteGoalFile(back), text);
  ASSERT_EQ(back.goals.size(), 3u);
  EXPECT_EQ(back.goals[1].kind, "ITEM");
  EXPECT_EQ(back.goals[1].value, "PLANS");
  EXPECT_EQ(back.goals[2].number, 2);
  EXPECT_EQ(back.goals[2].trigger, 7);
  EXPECT_EQ(back.goals[2].line, 4);
  EXPECT_EQ(WriteGoalFile(GoalFile{}), "GOL 1.0\r\n");
}

TEST(GoalFile, TakesAnySpacingCaseAndComments) {
  const std::string want = "GOL 1.0\r\n  GOAL: 3  TRIG: 1\r\n";
  for (const std::string text :
       {"GOL 1.0\nGOAL:3 TRIG:1", "GOL 1.0\r\n\tgoal : 3\ttrig : 1\r\n\r\n",
        "GOL 1.0\r\n/* the\r\n goal */ GOAL: 3 /* x */ TRIG: 1 /* y */\r\n"}) {
    SCOPED_TRACE(text);
    const GoalFile f = ReadGoalFile(text);
    EXPECT_TRUE(f.faults.Empty()) << FaultList(f.faults);
    EXPECT_EQ(WriteGoalFile(f), want);
  }
}

TEST(GoalFile, CollectsEachFaultWithItsLineAndReadsOn) {
  const std::string base = "GOL 1.0\r\n  GOAL: 0  TRIG: 0\r\n  GOAL: 1  TRIG: 1\r\n";
  ExpectEachFault(
      {
          {"a word for the goal",
           "GOL 1.0\r\n  GOAL: one  TRIG: 0\r\n  GOAL: 1  TRIG: 1\r\n",
           {2, level::kCheckNumber, "a whole number after GOAL:, found \"one\""},
           2},
          {"a word for the trigger",
           "GOL 1.0\r\n  GOAL: 0  TRIG: 0\r\n  GOAL: 1  TRIG: x\r\n",
           {3, level::kCheckNumber, "a whole number after TRIG:, found \"x\""},
           2},
          {"no kind",
           "GOL 1.0\r\n  GOAL: 0\r\n  GOAL: 1  TRIG: 1\r\n",
           {2, level::kCheckParse, "expected the goal's kind"},
           2},
          {"more after the trigger",
           "GOL 1.0\r\n  GOAL: 0  TRIG: 0 5\r\n  GOAL: 1  TRIG: 1\r\n",
           {2, level::kCheckParse, "nothing after TRIG: 0, found \"5\""},
           2},
          {"another line",
           "GOL 1.0\r\nWIN 3\r\n  GOAL: 0  TRIG: 0\r\n  GOAL: 1  TRIG: 1\r\n",
           {2, level::kCheckParse, "expected GOAL: and a goal, found \"WIN\""},
           2},
          {"an empty line before the first",
           "\r\n" + base,
           {2, level::kCheckMagic, "\"GOL 1.0\" stands on line 2"},
           2},
          {"another version",
           "GOL 2.0" + base.substr(7),
           {1, level::kCheckMagic, "expected GOL version 1.0, found \"2.0\""},
           2},
          {"another format",
           "LEV 2.1" + base.substr(7),
           {1, level::kCheckMagic, "not a GOL file"},
           0},
          {"binary",
           std::string("\x1f\x8b\x08\0\0", 5),
           {1, level::kCheckMagic, "found \"\\x1F"},
           0},
      },
      ReadGoalFile, [](const auto& f) { return f.goals.size(); });
}

TEST(GoalFile, RefusesToWriteWhatWouldNotReadBack) {
  for (const char* kind : {"", "A B", "A:B"}) {
    GoalFile f;
    f.goals = {{.kind = kind}};
    EXPECT_THROW(WriteGoalFile(f), std::invalid_argument) << kind;
  }
}

}  // namespace
