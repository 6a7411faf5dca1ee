// gorvex's command line in-process: the texture switch, the names and the WAD name's
// completion.
#include <gtest/gtest.h>

#include "levelconv/gorvex_stop.h"
#include "levelconv/gorvex_front.h"

namespace {

using namespace levelconv;

TEST(CommandLine, TheSwitchIsAnArgumentOfItsOwn) {
  for (const char* arg : {"/t", "-t", "/T", "-T"}) EXPECT_TRUE(IsTextureSwitch(arg)) << arg;
  for (const char* arg : {"", "/", "-", "t", "/x", "--t", "/tt", " /t", "/t ", "MAP07/t", "-tmap01",
                          "/tmp/maps.wad", "my-t.wad", "\\t", "/\t"})
    EXPECT_FALSE(IsTextureSwitch(arg)) << arg;
}

TEST(CommandLine, SwitchAnywhereAndOneOrTwoNames) {
  struct Case {
    std::vector<std::string> args;
    bool keep;
    std::string wad, map;  // wad empty: the usage text
  };
  const std::vector<Case> cases = {
      {{"e1m1"}, false, "doom2.wad", "e1m1"},  // upper-cased only once the WAD is open
      {{"/t", "mywad", "map01abcdefgh"}, true, "mywad.wad", "map01abc"},
      {{"mywad", "-T", "MAP02"}, true, "mywad.wad", "MAP02"},
      {{"my-maps.wad", "MAP01", "-t"}, true, "my-maps.wad", "MAP01"},
      {{"/tmp/maps.wad", "MAP01", "/t"}, true, "/tmp/maps.wad", "MAP01"},
      {{"maps/town", "E1M1"}, false, "maps/town.wad", "E1M1"},
      {{"my maps/boss level", "MAP03"}, false, "my maps/boss level.wad", "MAP03"},
      {{"MAP07/t"}, false, "doom2.wad", "MAP07/t"},
      {{"-t", "/T", "MAP07"}, true, "doom2.wad", "MAP07"},
      {{"", "MAP01"}, false, ".wad", "MAP01"},
      {{}, false, "", ""},
      {{"/t"}, true, "", ""},
      {{"a", "b", "c"}, false, "", ""},
      {{"/x", "MAP01", "/t", "z"}, true, "", ""},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const auto& a : c.args) shown += "[" + a + "]";
    Gorvex g;
    try {
      ReadCommandLine(g, c.args);
      EXPECT_EQ(g.WadName, c.wad) << shown;
      EXPECT_EQ(g.MapName, c.map) << shown;
    } catch (const host::Stop& stop) {
      EXPECT_EQ(c.wad, "") << shown;
      EXPECT_EQ(stop.status, kStatusUsage) << shown;
      EXPECT_EQ(stop.text + "\n", kUsageText) << shown;
    }
    EXPECT_EQ(g.KeepTextures, c.keep) << shown;
  }
}

TEST(CommandLine, WadNamesAreCompletedOnlyWithoutAnExtension) {
  const std::vector<std::pair<std::string, std::string>> names = {
      {"doom", "doom.wad"},           {"doom2.wad", "doom2.wad"},
      {"maps.w", "maps.w"},           {"mywad", "mywad.wad"},
      {"a.b/mywad", "a.b/mywad.wad"}, {"x.", "x."},
      {".wadx", ".wadx.wad"},         {"", ".wad"}};
  for (const auto& [in, out] : names) EXPECT_EQ(CompleteWadName(in), out) << in;
}

}  // namespace
