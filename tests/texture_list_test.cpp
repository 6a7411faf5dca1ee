// The texture indices of the level file: the two fixed DF textures, and the list of
// DOOM names that the switch keeps, with the sky flat listed as SKY1.
#include "levelconv/texture_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using levelconv::AddTexture;
using levelconv::TextureIndex;
using levelconv::TextureList;

TextureList Kept(const std::vector<std::string>& added) {
  TextureList list;
  list.keepTextures = true;
  for (const std::string& name : added) AddTexture(list, name);
  return list;
}

TEST(TextureList, WithoutTheSwitchOnlyTheSkyFlatGetsTheSkyTexture) {
  TextureList list;
  AddTexture(list, "STARTAN3");
  AddTexture(list, "F_SKY1");
  EXPECT_TRUE(list.names.empty());
  const std::vector<std::pair<std::string, int>> cases = {
      {"F_SKY1", 1}, {"SKY1", 0}, {"f_sky1", 0},   {"F_SKY", 0},    {"F_SKY12", 0},
      {"-", 0},      {"", 0},     {"FLOOR4_8", 0}, {"STARTAN3", 0}, {"F_SKY1  ", 0},
  };
  for (const auto& [name, index] : cases) EXPECT_EQ(TextureIndex(list, name), index) << name;
}

TEST(TextureList, TheSwitchListsNamesInTheOrderFirstMet) {
  TextureList list = Kept({"FLOOR4_8", "F_SKY1", "STARTAN3", "-", "FLOOR4_8", "SKY1", "F_SKY1",
                           "startan3", "LONGNAMEXYZ", "LONGNAMEQ"});
  // The sky flat is DF's SKY1, also when the map names SKY1 itself; "-" is no texture;
  // case matters; names are cut to 8 characters.
  EXPECT_EQ(list.names,
            (std::vector<std::string>{"FLOOR4_8", "SKY1", "STARTAN3", "startan3", "LONGNAME"}));
  const std::vector<std::pair<std::string, int>> cases = {
      {"FLOOR4_8", 0}, {"F_SKY1", 1},     {"SKY1", 1},    {"STARTAN3", 2}, {"startan3", 3},
      {"LONGNAME", 4}, {"LONGNAMEZZ", 4}, {"-", 0},       {"NOTINIT", 0},  {"", 0},
      {"F_SKY", 0},    {"F_SKY12", 0},    {"FLOOR4_", 0},
  };
  for (const auto& [name, index] : cases) EXPECT_EQ(TextureIndex(list, name), index) << name;
}

TEST(TextureList, NamesBeyondTheThousandthAreDropped) {
  TextureList list;
  list.keepTextures = true;
  for (int i = 0; i < levelconv::kMaxTextures + 5; ++i) AddTexture(list, "T" + std::to_string(i));
  ASSERT_EQ(list.names.size(), static_cast<size_t>(levelconv::kMaxTextures));
  EXPECT_EQ(list.names.back(), "T999");
  EXPECT_EQ(TextureIndex(list, "T999"), 999);
  EXPECT_EQ(TextureIndex(list, "T1000"), 0);
  AddTexture(list, "T0");  // already listed: no change
  AddTexture(list, "F_SKY1");
  EXPECT_EQ(list.names.size(), static_cast<size_t>(levelconv::kMaxTextures));
  EXPECT_EQ(TextureIndex(list, "F_SKY1"), 0);
}

}  // namespace
