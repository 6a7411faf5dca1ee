// The goals file: its layout, the spellings the reader takes, goals of other kinds kept,
// and its faults with their lines.
#include "level/gol_file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using level::GoalFile;
using level::ReadGoalFile;
using level::WriteGoalFile;

std::string Faults(const level::TextFaults& faults) {
  std::string out;
  for (const level::TextFault& f : faults.list)
    out += std::to_string(f.line) + ": " + f.check + ": " + f.text + "\n";
  return out;
}

TEST(GoalFile, WritesTheGameLayoutAndReadsEveryKindBack) {
  GoalFile f;
  f.goals = {{.number = 0, .trigger = 0},
             {.number = 1, .kind = "ITEM", .value = "PLANS"},
             {.number = 2, .trigger = 7}};
  const std::string text =
      "GOL 1.0\r\n  GOAL: 0  TRIG: 0\r\n  GOAL: 1  ITEM: PLANS\r\n  GOAL: 2  TRIG: 7\r\n";
  EXPECT_EQ(WriteGoalFile(f), text);
  const GoalFile back = ReadGoalFile(text);
  EXPECT_TRUE(back.faults.Empty()) << Faults(back.faults);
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
    EXPECT_TRUE(f.faults.Empty()) << Faults(f.faults);
    EXPECT_EQ(WriteGoalFile(f), want);
  }
}

TEST(GoalFile, CollectsEachFaultWithItsLineAndReadsOn) {
  const std::string base = "GOL 1.0\r\n  GOAL: 0  TRIG: 0\r\n  GOAL: 1  TRIG: 1\r\n";
  struct Case {
    const char* name;
    std::string text;
    int line;
    std::string_view check;
    const char* says;
    size_t goals;
  } cases[] = {
      {"a word for the goal", "GOL 1.0\r\n  GOAL: one  TRIG: 0\r\n  GOAL: 1  TRIG: 1\r\n", 2,
       level::kCheckNumber, "a whole number after GOAL:, found \"one\"", 2},
      {"a word for the trigger", "GOL 1.0\r\n  GOAL: 0  TRIG: 0\r\n  GOAL: 1  TRIG: x\r\n", 3,
       level::kCheckNumber, "a whole number after TRIG:, found \"x\"", 2},
      {"no kind", "GOL 1.0\r\n  GOAL: 0\r\n  GOAL: 1  TRIG: 1\r\n", 2, level::kCheckParse,
       "expected the goal's kind", 2},
      {"more after the trigger", "GOL 1.0\r\n  GOAL: 0  TRIG: 0 5\r\n  GOAL: 1  TRIG: 1\r\n", 2,
       level::kCheckParse, "nothing after TRIG: 0, found \"5\"", 2},
      {"another line", "GOL 1.0\r\nWIN 3\r\n  GOAL: 0  TRIG: 0\r\n  GOAL: 1  TRIG: 1\r\n", 2,
       level::kCheckParse, "expected GOAL: and a goal, found \"WIN\"", 2},
      {"an empty line before the first", "\r\n" + base, 2, level::kCheckMagic,
       "\"GOL 1.0\" stands on line 2", 2},
      {"another version", "GOL 2.0" + base.substr(7), 1, level::kCheckMagic,
       "expected GOL version 1.0, found \"2.0\"", 2},
      {"another format", "LEV 2.1" + base.substr(7), 1, level::kCheckMagic, "not a GOL file", 0},
      {"binary", std::string("\x1f\x8b\x08\0\0", 5), 1, level::kCheckMagic, "found \"\\x1F", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const GoalFile f = ReadGoalFile(c.text);
    ASSERT_EQ(f.faults.list.size(), 1u) << Faults(f.faults);
    EXPECT_EQ(f.faults.list[0].line, c.line) << f.faults.list[0].text;
    EXPECT_EQ(f.faults.list[0].check, c.check);
    EXPECT_NE(f.faults.list[0].text.find(c.says), std::string::npos) << f.faults.list[0].text;
    EXPECT_EQ(f.goals.size(), c.goals);
  }
}

TEST(GoalFile, RefusesToWriteWhatWouldNotReadBack) {
  for (const char* kind : {"", "A B", "A:B"}) {
    GoalFile f;
    f.goals = {{.kind = kind}};
    EXPECT_THROW(WriteGoalFile(f), std::invalid_argument) << kind;
  }
}

}  // namespace
