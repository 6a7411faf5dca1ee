// The shared reading of the level text files: lines and words with their numbers,
// comments, what counts as a number, the magic first line, the fault collector and the
// number formats of the writers.
#include "level/level_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using level::TextFaults;
using level::TextReader;

// Every line with words as "N:word|word".
std::vector<std::string> Lines(std::string_view text, level::TextSyntax syntax,
                               TextFaults& faults) {
  std::vector<std::string> out;
  for (TextReader in(text, syntax, faults); !in.AtEnd(); in.Advance()) {
    std::string line = std::to_string(in.Line()) + ":";
    for (size_t i = 0; i < in.Words().size(); ++i) line += (i ? "|" : "") + std::string(in.Word(i));
    out.push_back(line);
  }
  return out;
}

TEST(LevelText, SplitsLinesAndWordsWithTheirNumbers) {
  using S = std::vector<std::string>;
  struct Case {
    const char* name;
    std::string text;
    level::TextSyntax syntax;
    S lines;
  } cases[] = {
      {"LF", "a b\nc\n", level::kObjectSyntax, S{"1:a|b", "2:c"}},
      {"CR LF", "a b\r\nc\r\n", level::kObjectSyntax, S{"1:a|b", "2:c"}},
      {"no last line end", "a\r\nb c", level::kObjectSyntax, S{"1:a", "2:b|c"}},
      {"empty and blank lines skipped", "\n \t\r\na\n\n\f\vb\n", level::kObjectSyntax,
       S{"3:a", "5:b"}},
      {"colons separate", "X:1 Y :2 Z: 3", level::kObjectSyntax, S{"1:X|1|Y|2|Z|3"}},
      {"colons kept", "Title, NAME, L:\\X\\", level::kLevelListSyntax, S{"1:Title,|NAME,|L:\\X\\"}},
      {"hash comments", "#top\na # b\nc#d\n", level::kLevSyntax, S{"2:a", "3:c"}},
      {"hash is a letter where comments are blocks", "a#b\n", level::kObjectSyntax, S{"1:a#b"}},
      {"block comment inside a line", "a/*x*/b /* y */ c\n", level::kObjectSyntax, S{"1:a|b|c"}},
      {"block comment across lines", "a /* x\ny\nz */ b\nc\n", level::kObjectSyntax,
       S{"1:a", "3:b", "4:c"}},
      {"comment closer alone is a word", "a */ b\n", level::kObjectSyntax, S{"1:a|*/|b"}},
      {"slashes that open nothing", "a/b / *c\n", level::kObjectSyntax, S{"1:a/b|/|*c"}},
      {"no comments in the level list", "a /* b */\n", level::kLevelListSyntax, S{"1:a|/*|b|*/"}},
      {"binary bytes are letters", std::string("\x01\0z\xff q", 6), level::kObjectSyntax,
       S{std::string("1:\x01\0z\xff|q", 8)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextFaults faults;
    EXPECT_EQ(Lines(c.text, c.syntax, faults), c.lines);
    EXPECT_TRUE(faults.Empty());
  }
}

TEST(LevelText, TellsALastLineWithoutItsLineEnd) {
  struct Case {
    std::string text;
    int unended;  // the line, 0 for none
    int lines;
  } cases[] = {
      {"a\nb", 2, 2}, {"a\r\nb\r", 2, 2}, {"a\nb\n", 0, 2}, {"a\nb\n\n \n", 0, 4}, {"", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TextFaults faults;
    TextReader in(c.text, level::kLevSyntax, faults);
    int unended = 0;
    for (; !in.AtEnd(); in.Advance()) unended = std::max(unended, in.UnendedLine());
    EXPECT_EQ(unended, c.unended);
    EXPECT_EQ(in.LinesRead(), c.lines);
  }
}

TEST(LevelText, ACommentWithoutItsEndIsAFaultOfTheLineThatOpensIt) {
  TextFaults faults;
  const std::vector<std::string> want = {"1:a", "2:b"};
  EXPECT_EQ(Lines("a\nb /* c\nd\n", level::kGoalSyntax, faults), want);
  ASSERT_EQ(faults.list.size(), 1u);
  EXPECT_EQ(faults.list[0].line, 2);
  EXPECT_EQ(faults.list[0].check, level::kCheckParse);
}

TEST(LevelText, TakesOnlyPlainDecimalNumbers) {
  struct Case {
    std::string word;
    std::optional<int32_t> integer;
    std::optional<double> decimal;
  } cases[] = {
      {"12", 12, 12.0},
      {"-3", -3, -3.0},
      {"007", 7, 7.0},
      {"-2147483648", INT32_MIN, -2147483648.0},
      {"2147483648", std::nullopt, 2147483648.0},
      {"131.00", std::nullopt, 131.0},
      {"-0.13", std::nullopt, -0.13},
      {".5", std::nullopt, 0.5},
      {"7.", std::nullopt, 7.0},
      {"", std::nullopt, std::nullopt},
      {"-", std::nullopt, std::nullopt},
      {".", std::nullopt, std::nullopt},
      {"-.", std::nullopt, std::nullopt},
      {"+1", std::nullopt, std::nullopt},
      {"1e3", std::nullopt, std::nullopt},
      {"0x10", std::nullopt, std::nullopt},
      {"1.2.3", std::nullopt, std::nullopt},
      {"--1", std::nullopt, std::nullopt},
      {"nan", std::nullopt, std::nullopt},
      {"inf", std::nullopt, std::nullopt},
      {"1,5", std::nullopt, std::nullopt},
      {std::string("1\0", 2), std::nullopt, std::nullopt},
      {"1" + std::string(400, '0'), std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(level::ParseInteger(c.word), c.integer);
    EXPECT_EQ(level::ParseDecimal(c.word), c.decimal);
  }
}

TEST(LevelText, NumbersOfALineGiveFaultsNamingWhatWasExpected) {
  TextFaults faults;
  TextReader in("DATA 4 x -2 1.5", level::kObjectSyntax, faults);
  EXPECT_EQ(in.Integer(1, "DATA"), 4);
  EXPECT_EQ(in.Count(1, "DATA"), 4);
  EXPECT_EQ(in.Integer(2, "X"), std::nullopt);
  EXPECT_EQ(in.Count(3, "N"), std::nullopt);
  EXPECT_EQ(in.Integer(4, "DIFF"), std::nullopt);
  EXPECT_EQ(in.Decimal(4, "Y"), 1.5);
  EXPECT_EQ(in.Decimal(5, "Z"), std::nullopt);
  struct Want {
    std::string_view check;
    std::string text;
  } want[] = {
      {level::kCheckNumber, "expected a whole number after X, found \"x\""},
      {level::kCheckNumber, "expected a count from 0 after N, found \"-2\""},
      {level::kCheckNumber, "expected a whole number after DIFF, found \"1.5\""},
      {level::kCheckParse, "expected a number after Z, found nothing"},
  };
  ASSERT_EQ(faults.list.size(), std::size(want));
  for (size_t i = 0; i < std::size(want); ++i) {
    EXPECT_EQ(faults.list[i].line, 1);
    EXPECT_EQ(faults.list[i].check, want[i].check);
    EXPECT_EQ(faults.list[i].text, want[i].text);
  }
}

TEST(LevelText, TheMagicLineMustBeTheFirstBytesAndExact) {
  struct Case {
    const char* name;
    std::string text;
    bool sameFormat;
    const char* fault;  // nullptr: none
    int faultLine;
    std::string next;  // the first word after the magic line
  } cases[] = {
      {"exact", "O 1.1\r\nX", true, nullptr, 0, "X"},
      {"blanks after it", "O 1.1 \t\nX", true, nullptr, 0, "X"},
      {"a blank before it", " O 1.1\nX", true, "something before \"O 1.1\" on the first line", 1,
       "X"},
      {"an empty line before it", "\r\nO 1.1\nX", true, "\"O 1.1\" stands on line 2", 2, "X"},
      {"a comment before it", "/* c */\nO 1.1\nX", true, "stands on line 2", 2, "X"},
      {"a byte order mark", "\xEF\xBB\xBFO 1.1\nX", true, "a byte order mark before \"O 1.1\"", 1,
       "X"},
      {"two blanks between", "O  1.1\nX", true,
       "expected the first line to be exactly \"O 1.1\", found \"O  1.1\"", 1, "X"},
      {"another case", "o 1.1\nX", true, "exactly \"O 1.1\", found \"o 1.1\"", 1, "X"},
      {"words after it", "O 1.1 extra\nX", true, "exactly \"O 1.1\"", 1, "X"},
      {"another version", "O 1.2\nX", true, "expected O version 1.1, found \"1.2\"", 1, "X"},
      {"no version", "O\nX", true, "expected O version 1.1, found nothing", 1, "X"},
      {"another format", "INF 1.0\nX", false,
       "not a O file: expected \"O 1.1\" as the first line, "
       "found \"INF\"",
       1, "INF"},
      {"binary", std::string("\x89PNG\r\n\x1a\n\0", 9), false, "found \"\\x89PNG\"", 1, ""},
      {"empty", "", false, "expected \"O 1.1\" as the first line, found an empty file", 1, ""},
      {"only a comment", "/* x */\n", false, "found an empty file", 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextFaults faults;
    TextReader in(c.text, level::kObjectSyntax, faults);
    EXPECT_EQ(level::ReadMagic(in, "O", "1.1"), c.sameFormat);
    if (c.fault == nullptr) {
      EXPECT_TRUE(faults.Empty()) << faults.list[0].text;
    } else {
      ASSERT_EQ(faults.list.size(), 1u);
      EXPECT_EQ(faults.list[0].check, level::kCheckMagic);
      EXPECT_EQ(faults.list[0].line, c.faultLine);
      EXPECT_NE(faults.list[0].text.find(c.fault), std::string::npos) << faults.list[0].text;
    }
    if (c.sameFormat) {
      EXPECT_EQ(in.Word(0), c.next);
    }
  }
}

TEST(LevelText, KeepsAThousandFaultsCountsTheRestAndTheStrictFormThrowsTheFirst) {
  TextFaults faults;
  for (int i = 1; i <= 1005; ++i) faults.Add(i, level::kCheckParse, "fault " + std::to_string(i));
  EXPECT_EQ(faults.list.size(), TextFaults::kMaxFaults);
  EXPECT_EQ(faults.leftOut, 5);
  struct File {
    TextFaults faults;
  };
  try {
    level::Strict(File{faults});
    ADD_FAILURE() << "no error";
  } catch (const level::TextError& e) {
    EXPECT_STREQ(e.what(), "line 1: fault 1");
    EXPECT_EQ(e.fault().check, level::kCheckParse);
  }
  EXPECT_NO_THROW(level::Strict(File{}));
}

TEST(LevelText, CountsThatDifferFromTheirEntriesAreFaultsOfTheCountLine) {
  struct Case {
    std::optional<int32_t> given;
    size_t found;
    const char* text;  // nullptr: no fault
  } cases[] = {
      {3, 3, nullptr},
      {std::nullopt, 5, nullptr},
      {3, 2, "OBJECTS gives 3, but 2 objects follow"},
      {0, 1, "OBJECTS gives 0, but 1 object follows"},
      {2000000000, 0, "OBJECTS gives 2000000000, but 0 objects follow"},
  };
  for (const Case& c : cases) {
    TextFaults faults;
    level::CheckCount(faults, 7, "OBJECTS", c.given, c.found, "object");
    if (c.text == nullptr) {
      EXPECT_TRUE(faults.Empty());
      continue;
    }
    ASSERT_EQ(faults.list.size(), 1u);
    EXPECT_EQ(faults.list[0].line, 7);
    EXPECT_EQ(faults.list[0].check, level::kCheckCount);
    EXPECT_EQ(faults.list[0].text, c.text);
  }
}

TEST(LevelText, FormatsNumbersThatReadBackAsWritten) {
  struct Case {
    double v;
    const char* twoDecimals;
    const char* shortest;
  } cases[] = {
      {0, "0.00", "0"},
      {-0.0, "0.00", "0"},
      {131, "131.00", "131"},
      {0.125, "0.13", "0.125"},
      {-0.125, "-0.13", "-0.125"},
      {-0.004, "0.00", "-0.004"},
      {176.34, "176.34", "176.34"},
      {-999.875, "-999.88", "-999.875"},
      {1e20, "100000000000000000000.00", "100000000000000000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(level::FormatDecimal(c.v, 2), c.twoDecimals);
    EXPECT_EQ(level::FormatNumber(c.v), c.shortest);
    EXPECT_EQ(level::ParseDecimal(level::FormatNumber(c.v)), c.v == 0 ? 0.0 : c.v);
  }
  EXPECT_EQ(level::FormatDecimal(2.5, 0), "3");
  EXPECT_THROW(level::FormatDecimal(std::nan(""), 2), std::invalid_argument);
  EXPECT_THROW(level::FormatNumber(HUGE_VAL), std::invalid_argument);
  EXPECT_EQ(level::Padded("SPIRIT", 8), "SPIRIT  ");
  EXPECT_EQ(level::Padded("LONGCLASS", 8), "LONGCLASS ");
}

}  // namespace
