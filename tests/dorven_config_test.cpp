// DORVEN.CFG: how the text is cut into items and how an item becomes a number.
#include "player/dorven_config.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

std::optional<std::vector<std::string>> Items(const std::string& text, int count = 2) {
  std::vector<uint8_t> bytes(text.begin(), text.end());
  return player::ReadConfigItems(bytes, count);
}

// An empty items vector means that no result is expected, as for the unclosed quote. A result of
// empty items is written as a vector of empty strings.
struct ItemsCase {
  const char* text;
  std::vector<std::string> items;
};

TEST(ConfigItems, CutAtCommasAndLineEnds) {
  const std::vector<ItemsCase> cases = {
      {"3,20000", {"3", "20000"}},
      {"3\n20000\n", {"3", "20000"}},
      {"3\r\n20000\r\n", {"3", "20000"}},
      {"3\r20000", {"3", "20000"}},
      {"   3,   20000", {"3", "20000"}},
      {"3 ,20000 junk", {"3 ", "20000 junk"}},
      {"\"1,5\" tail,7", {"1,5", "7"}},
      {"\"2\r\n3\",\"4\"", {"2\r\n3", "4"}},
      {"1,2,3,4", {"1", "2"}},
      {"\n5", {"", "5"}},
      {",\n", {"", ""}},  // empty items are items; only the end of the text is not
      {"\"open quote", {}},
  };
  for (const auto& c : cases) {
    auto got = Items(c.text);
    if (c.items.empty()) {
      EXPECT_FALSE(got) << c.text;
    } else {
      ASSERT_TRUE(got) << c.text;
      EXPECT_EQ(*got, c.items) << c.text;
    }
  }
}

TEST(ConfigItems, FewerThanTwoItemsIsTheEndOfInput) {
  // These all lack a second item: a separator at the very end does not start one, nor do spaces
  // after it. Compare ",\n" above, where two separators end two empty items.
  for (const char* text : {"", ",", "4", "4\n", "4\r\n", "4,", "4\n   ", "\"4\""})
    EXPECT_FALSE(Items(text)) << '"' << text << '"';
}

struct NumberCase {
  const char* item;
  double value;
};

TEST(ConfigNumber, Forms) {
  // The number ends at the first character that does not fit, and an item without digits is 0. &H
  // reads hexadecimal; &O or a bare & reads octal, so "&18" stops at the 8 and gives 1. Leading
  // spaces, tabs and line feeds are skipped, but a carriage return is not.
  const std::vector<NumberCase> cases = {
      {"3", 3},      {"20000", 20000}, {"2.5", 2.5},    {"-7", -7},     {"+8", 8}, {".5", 0.5},
      {"5.", 5},     {"1e3", 1000},    {"1E+2x", 100},  {"25e-1", 2.5}, {"1e", 1}, {"1e+", 1},
      {"12abc", 12}, {"3 4", 3},       {" \t\n42", 42}, {"abc", 0},     {"", 0},   {"-", 0},
      {".", 0},      {"+.e5", 0},      {"&H1F", 31},    {"&hff", 255},  {"&H", 0}, {"&HG", 0},
      {"&O17", 15},  {"&o777", 511},   {"&17", 15},     {"&18", 1},     {"&", 0},  {"&X12", 0},
      {"\r5", 0},    {"  -0.5", -0.5},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(player::ConfigNumber(c.item), c.value) << c.item;
}

TEST(ConfigNumber, RoundsHalvesToEvenAndHoldsTheRange) {
  struct RoundCase {
    double value;
    int16_t delay;
    int32_t pause;
  };
  // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Values out of range stop at
  // the nearest limit instead of wrapping: 40000 becomes 32767 as a 16-bit delay but stays 40000
  // as a 32-bit pause.
  const std::vector<RoundCase> cases = {
      {2.5, 2, 2},
      {3.5, 4, 4},
      {-2.5, -2, -2},
      {0.5, 0, 0},
      {1.49, 1, 1},
      {1.51, 2, 2},
      {32767.4, 32767, 32767},
      {40000, 32767, 40000},
      {-40000, -32768, -40000},
      {1e300, 32767, 2147483647},
      {-1e300, -32768, -2147483647 - 1},
      {HUGE_VAL, 32767, 2147483647},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(player::RoundToInt16(c.value), c.delay) << c.value;
    EXPECT_EQ(player::RoundToInt32(c.value), c.pause) << c.value;
  }
}

}  // namespace
