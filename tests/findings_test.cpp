// The findings collector: the compiler's line shape, sorting by file and line, the
// limit with its count of findings left out, warnings counted as errors, the summary.
#include "level/findings.h"

#include <gtest/gtest.h>

namespace {

using level::Finding;
using level::Severity;

TEST(Findings, LinesInTheCompilersShape) {
  struct Case {
    Finding finding;
    const char* line;
  };
  const Case cases[] = {
      {{"MYMISSION.GOB:SECBASE.INF", 12, Severity::kError, "inf.address", "no sector \"door\""},
       "MYMISSION.GOB:SECBASE.INF:12: error: inf.address: no sector \"door\""},
      {{"levels/WALL.BM", 0, Severity::kWarning, "bm.flat-size", "32 x 64"},
       "levels/WALL.BM: warning: bm.flat-size: 32 x 64"},
  };
  for (const Case& c : cases) EXPECT_EQ(level::FindingLine(c.finding), c.line);
  EXPECT_EQ(level::SummaryLine(2, 5, 1), "2 errors, 5 warnings in 1 level");
  EXPECT_EQ(level::SummaryLine(1, 1, 0), "1 error, 1 warning in 0 levels");
}

TEST(Findings, SortedByFileThenLineInTheOrderFound) {
  level::Findings findings;
  findings.Add({"B.O", 3, Severity::kError, "x", "first"});
  findings.Add({"A.LEV", 9, Severity::kWarning, "x", "second"});
  findings.Add({"B.O", 1, Severity::kError, "x", "third"});
  findings.Add({"B.O", 3, Severity::kError, "x", "fourth"});
  findings.Add({"A.LEV", 0, Severity::kError, "x", "fifth"});
  std::vector<std::string> order;
  for (const Finding& f : findings.Sorted()) order.push_back(f.text);
  EXPECT_EQ(order, (std::vector<std::string>{"fifth", "second", "third", "first", "fourth"}));
  EXPECT_EQ(findings.Errors(), 4u);
  EXPECT_EQ(findings.Warnings(), 1u);
}

TEST(Findings, KeepsAtMostTheLimitAndCountsTheRest) {
  level::Findings findings(3);
  for (int i = 0; i < 100000; ++i)
    findings.Add({"A.O", i + 1, i % 2 ? Severity::kWarning : Severity::kError, "x", "bad"});
  EXPECT_EQ(findings.Sorted().size(), 3u);
  EXPECT_EQ(findings.LeftOut(), 99997u);
  EXPECT_EQ(findings.Errors(), 50000u);
  EXPECT_EQ(findings.Warnings(), 50000u);
}

TEST(Findings, WarningsCountedAsErrors) {
  level::Findings findings;
  findings.CountWarningsAsErrors(true);
  findings.Add({"A.O", 1, Severity::kWarning, "x", "w"});
  EXPECT_EQ(findings.Errors(), 1u);
  EXPECT_EQ(findings.Warnings(), 0u);
  EXPECT_EQ(findings.Sorted().at(0).severity, Severity::kError);
}

}  // namespace
