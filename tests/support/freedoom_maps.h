// Every map of both Freedoom IWADs (the Debian package freedoom, which tools/setup.sh
// installs), each with and without /t, as test parameters.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace testing_support {

struct MapCase {
  std::string wad;  // file name in the package's directory
  std::string map;
  bool keepTextures = false;

  std::string Path() const;
  // gorvex's arguments for the map.
  std::vector<std::string> Arguments() const;
};

void PrintTo(const MapCase& c, std::ostream* out);

std::vector<MapCase> AllFreedoomMaps();

// The map's name, with "_t" for /t, as the name of a parameterised test.
std::string MapCaseName(const ::testing::TestParamInfo<MapCase>& info);

}  // namespace testing_support
