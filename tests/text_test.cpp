/*
 * Checks the shared text helpers and the rounding helper against tables of inputs and expected
 * results, chosen around the edges where a simpler rule would go wrong.
 */
#include "host/core/text.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>

namespace {

using host::EmptyPieces;

TEST(Text, CaseFoldingTouchesOnlyAToZ) {
  EXPECT_EQ(host::UpperAscii("main.lev 1z\xe4\xfc"), "MAIN.LEV 1Z\xe4\xfc");
  EXPECT_EQ(host::LowerAscii("HEADLESS,Esc@[`{"), "headless,esc@[`{");
  // '`' and '{' are the neighbours of 'a' and 'z'. A range one too wide would turn them into '@'
  // and '['.
  EXPECT_EQ(host::UpperAscii('`'), '`');
  EXPECT_EQ(host::UpperAscii('{'), '{');
  struct Case {
    const char *a, *b;
    bool equal;
  };
  for (const Case& c : std::vector<Case>{
           {"Ana.WAX", "ANA.wax", true},
           {"", "", true},
           {"ana", "anab", false},
           {"a@", "a`", false},  // '@' and '`' differ by the case bit but are no letters
           {"\xe4", "\xc4", false},
       })
    EXPECT_EQ(host::EqualIgnoringCase(c.a, c.b), c.equal) << c.a << " " << c.b;
}

TEST(Text, SplittingKeepsOrDropsEmptyPieces) {
  struct Case {
    const char* text;
    char separator;
    EmptyPieces empty;
    std::vector<std::string> pieces;
  };
  // When empty pieces are kept there is one piece more than separators: three commas give four,
  // and an empty text gives one empty piece. When they are dropped, blanks alone give none.
  for (const Case& c : std::vector<Case>{
           {"cpu=3,,mouse=2,", ',', EmptyPieces::kKeep, {"cpu=3", "", "mouse=2", ""}},
           {"", ',', EmptyPieces::kKeep, {""}},
           {"esc", ',', EmptyPieces::kKeep, {"esc"}},
           {"/sprites//SUB/main.lev/", '/', EmptyPieces::kDrop, {"sprites", "SUB", "main.lev"}},
           {"  doom2.wad   MAP01 ", ' ', EmptyPieces::kDrop, {"doom2.wad", "MAP01"}},
           {"   ", ' ', EmptyPieces::kDrop, {}},
       })
    EXPECT_EQ(host::SplitText(c.text, c.separator, c.empty), c.pieces) << c.text;
}

TEST(Text, TheCommandTailJoinsTheArgumentsWithSingleBlanks) {
  struct Case {
    std::vector<const char*> argv;
    std::string tail;
  };
  // The program name is left out. The empty last argument still gets its joining blank, hence two
  // at the end.
  for (const Case& c : std::vector<Case>{
           {{"quilp"}, ""},
           {{"gorvex", "doom2.wad", "MAP01", "/t"}, "doom2.wad MAP01 /t"},
           {{"quilp", " a b ", ""}, " a b  "},  // arguments keep their own blanks
       })
    EXPECT_EQ(host::JoinCommandTail(static_cast<int>(c.argv.size()), c.argv.data()), c.tail);
}

TEST(Text, HalvesRoundToTheEvenNeighbourInEveryRoundingMode) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double value, rounded;
  };
  // -0 is the integer 0 here, and the comparison takes 0.0 and -0.0 as equal.
  const std::vector<Case> cases = {
      {0.5, 0},
      {1.5, 2},
      {2.5, 2},
      {-0.5, -0},
      {-1.5, -2},
      {-2.5, -2},
      {2.4999, 2},
      {2.5001, 3},
      {-2.5001, -3},
      {7, 7},
      {4503599627370497.0, 4503599627370497.0},  // 2^52 + 1: already whole
      {inf, inf},
      {-inf, -inf},
  };
  for (int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    std::fesetround(mode);
    for (const Case& c : cases) EXPECT_EQ(host::RoundHalfEven(c.value), c.rounded) << c.value;
  }
  // The mode outlives the test and would change the arithmetic of later ones.
  std::fesetround(FE_TONEAREST);
  // NaN equals nothing, itself included, so it cannot stand in the table.
  EXPECT_TRUE(std::isnan(host::RoundHalfEven(std::nan(""))));
}

}  // namespace
