// Every texture and flat that a map of either Freedoom WAD uses, converted and checked
// pixel for pixel against a compositing of the WAD's own bytes done here, apart from
// the toolkit's readers: the patches drawn in order and clipped, holes transparent,
// rows repeated to a power of two, flats face down, colours the nearest of the level's.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host/core/text.h"
#include "support/freedoom_maps.h"
#include "support/run_program.h"
#include "support/wad_compositing.h"
#include "tools/samples/wax_writer.h"
#include "wad/wad_directory.h"
#include "wadlevel/level_palette.h"
#include "wadlevel/texture_convert.h"

namespace {

using testing_support::Expected;
using testing_support::RawWad;
using wadlevel::SurfaceKind;

void CheckWad(const std::string& wadName, const std::vector<std::string>& maps) {
  const std::string path = "/usr/share/games/doom/" + wadName;
  const RawWad raw(path);
  const wad::WadDirectory directory = wad::WadDirectory::Open(path);
  const std::vector<uint8_t> levels = samples::SamplePalette();
  const std::vector<int> nearest = NearestColours(raw, levels);
  std::map<std::pair<SurfaceKind, std::string>, std::string> filesOfNames;  // over all maps
  std::set<std::string> checked;  // BM files already compared
  for (const std::string& map : maps) {
    SCOPED_TRACE(wadName + " " + map);
    wadlevel::TextureRequest request;
    request.wads = {&directory};
    request.palette = wadlevel::ReadLevelPalette(levels, "SAMPLE.PAL");
    request.mapName = map;
    MapNames(raw, map, request.walls, request.flats);
    const wadlevel::TextureResult result = wadlevel::ConvertTextures(request);
    EXPECT_EQ(result.warnings, std::vector<std::string>{});
    std::map<std::string, const std::vector<uint8_t>*> files;
    for (const auto& f : result.files)
      EXPECT_TRUE(files.emplace(f.name, &f.bytes).second) << f.name;
    std::set<std::string> used;
    for (const wadlevel::LevTexture& t : result.textures) {
      used.insert(t.bmName);
      const bool sky = t.kind == SurfaceKind::kFlat && t.doomName == "F_SKY1";
      if (!sky) {  // each map's own sky
        auto [it, fresh] = filesOfNames.emplace(std::make_pair(t.kind, t.doomName), t.bmName);
        EXPECT_EQ(it->second, t.bmName) << t.doomName << " named differently in another map";
      }
      ASSERT_TRUE(files.count(t.bmName)) << t.bmName;
      if (!checked.insert(t.bmName).second) continue;
      const bool flat = t.kind == SurfaceKind::kFlat && !sky;
      const Expected e =
          flat ? Flat(raw, t.doomName) : ComposeWall(raw, sky ? result.skyTexture : t.doomName);
      EXPECT_EQ(testing_support::CompareBm(*files[t.bmName], t.bmName, e, flat, nearest), "")
          << t.doomName;
    }
    EXPECT_EQ(used.size(), result.files.size()) << "files that no name of the level uses";
  }
  // A wall texture and a flat of one name (STEP1, STEP2) get files of their own.
  std::set<std::string> distinct;
  for (const auto& [key, file] : filesOfNames) EXPECT_TRUE(distinct.insert(file).second) << file;
  EXPECT_EQ(filesOfNames.at({SurfaceKind::kFlat, "STEP1"}), "STEP1~1.BM");
}

std::vector<std::string> MapsOf(const std::string& wadName) {
  std::vector<std::string> maps;
  for (const auto& c : testing_support::AllFreedoomMaps())
    if (c.wad == wadName && !c.keepTextures) maps.push_back(c.map);
  return maps;
}

TEST(FreedoomTextures, EveryMapOfFreedoom1) {
  CheckWad("freedoom1.wad", MapsOf("freedoom1.wad"));
}
TEST(FreedoomTextures, EveryMapOfFreedoom2) {
  CheckWad("freedoom2.wad", MapsOf("freedoom2.wad"));
}

}  // namespace
