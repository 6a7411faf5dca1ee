/*
 * Lists the maps as test parameters and derives each one's path, arguments and printed name; one
 * pass without /t and one with it give 2 x (36 + 32) = 136 cases.
 */
#include "support/freedoom_maps.h"

namespace testing_support {

std::string MapCase::Path() const {
  return "/usr/share/games/doom/" + wad;
}

std::vector<std::string> MapCase::Arguments() const {
  std::vector<std::string> args = {Path(), map};
  if (keepTextures) args.push_back("/t");
  return args;
}

void PrintTo(const MapCase& c, std::ostream* out) {
  *out << c.wad << " " << c.map << (c.keepTextures ? " /t" : "");
}

std::vector<MapCase> AllFreedoomMaps() {
  std::vector<MapCase> cases;
  for (bool keep : {false, true}) {
    for (int e = 1; e <= 4; ++e)
      for (int m = 1; m <= 9; ++m)
        cases.push_back({"freedoom1.wad", "E" + std::to_string(e) + "M" + std::to_string(m), keep});
    for (int m = 1; m <= 32; ++m)
      cases.push_back({"freedoom2.wad", (m < 10 ? "MAP0" : "MAP") + std::to_string(m), keep});
  }
  return cases;
}

// GoogleTest needs unique names; the WAD can be left out because E1M1 and MAP01 styles never
// clash.
std::string MapCaseName(const ::testing::TestParamInfo<MapCase>& info) {
  return info.param.map + (info.param.keepTextures ? "_t" : "");
}

}  // namespace testing_support
