// Every map of both Freedoom WADs made a mission by wadlevel's whole run, each archive read
// back and checked against the WAD: the geometry sector for sector and wall for wall
// against gorvex /t's conversion, every surface's BM file pixel for pixel against a
// compositing of the WAD done in the test, the player inside its sector and on its floor,
// every exit line reaching the elevator `complete`, every item addressing a sector of
// the level, and the level checks finding no error.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "level/check_levels.h"
#include "level/file_source.h"
#include "level/findings.h"
#include "level/gol_file.h"
#include "level/inf_file.h"
#include "level/lev_reader.h"
#include "level/lev_writer.h"
#include "level/o_file.h"
#include "level/sector_loops.h"
#include "levelconv/geometry.h"
#include "levelconv/map_lumps.h"
#include "support/freedoom_maps.h"
#include "support/mission_fixtures.h"
#include "support/run_program.h"
#include "support/wad_compositing.h"
#include "tools/samples/wax_writer.h"
#include "wad/wad_directory.h"
#include "wadlevel/wadlevel_run.h"

namespace {

using testing_support::ArchiveEntry;
using testing_support::RawWad;

// The sky DOOM shows for a map: DOOM 2's MAP01 to 11 SKY1, 12 to 20 SKY2, 21 on SKY3;
// episode n's SKYn.
std::string SkyOf(const std::string& map) {
  if (map[0] == 'E') return std::string("SKY") + map[1];
  const int n = std::stoi(map.substr(3));
  return n <= 11 ? "SKY1" : n <= 20 ? "SKY2" : "SKY3";
}

// A distance as the level file holds it.
std::string Text(double v) {
  return level::DistanceText(v);
}

// The exit lines of the map that have a front side, read from the WAD's bytes.
int ExitLines(const RawWad& raw, const std::string& map) {
  size_t at = 0;
  while (raw.entries[at].first != map) ++at;
  while (raw.entries[at].first != "LINEDEFS") ++at;
  const auto [offset, size] = raw.entries[at].second;
  int exits = 0;
  for (int64_t i = 0; i + 14 <= size; i += 14) {
    const uint8_t* line = &raw.bytes[static_cast<size_t>(offset + i)];
    const int special = line[6] | line[7] << 8;
    const int right = static_cast<int16_t>(line[10] | line[11] << 8);
    exits += right >= 0 && (special == 11 || special == 51 || special == 52 || special == 124);
  }
  return exits;
}

struct WadCheck {
  RawWad raw;
  std::vector<uint8_t> levels = samples::SamplePalette();
  std::vector<int> nearest = testing_support::NearestColours(raw, levels);
  std::map<std::string, std::string> pictureOfFile;  // BM file → the picture it was checked as

  wad::WadDirectory wad;

  explicit WadCheck(const std::string& path) : raw(path), wad(wad::WadDirectory::Open(path)) {}

  // The surface's BM file must hold the picture of the DOOM name that gorvex gives it.
  void Surface(const std::string& map, const std::string& gorvexName, bool flat,
               const std::string& file, const std::map<std::string, const ArchiveEntry*>& entries) {
    const bool sky = flat && gorvexName == "SKY1";  // gorvex lists the sky flat so
    const std::string picture = sky ? SkyOf(map) : gorvexName;
    const std::string key = (flat && !sky ? "flat " : "texture ") + picture;
    auto [it, fresh] = pictureOfFile.emplace(file, key);
    if (!fresh) {
      EXPECT_EQ(it->second, key) << file << " holds two pictures";
      return;
    }
    auto entry = entries.find(file);
    ASSERT_NE(entry, entries.end()) << file << " is not in the archive";
    const std::vector<uint8_t> bytes(entry->second->bytes.begin(), entry->second->bytes.end());
    const testing_support::Expected e = flat && !sky ? testing_support::Flat(raw, picture)
                                                     : testing_support::ComposeWall(raw, picture);
    EXPECT_EQ(testing_support::CompareBm(bytes, file, e, flat && !sky, nearest), "") << key;
  }

  void Map(const std::string& path, const std::string& map) {
    SCOPED_TRACE(map);
    testing_support::ScratchDir dir;
    testing_support::WriteBytes(dir / "LEVEL.PAL", levels);
    std::string out, err;
    const int status = wadlevel::RunWadlevel(
        wadlevel::ReadWadlevelArguments(
            {path, map, "--palette", dir / "LEVEL.PAL", "-o", dir / "MISSION.GOB"}),
        wadlevel::WadlevelConsole(&out, &err));
    ASSERT_EQ(status, 0);
    const std::vector<ArchiveEntry> archive =
        testing_support::ReadMissionArchive(dir / "MISSION.GOB");
    std::map<std::string, const ArchiveEntry*> entries;
    for (const ArchiveEntry& e : archive) entries[e.name] = &e;
    for (const char* name : {"SECBASE.LEV", "SECBASE.O", "SECBASE.INF", "SECBASE.GOL", "JEDI.LVL"})
      ASSERT_TRUE(entries.count(name)) << name;

    // gorvex /t's conversion of the map, in-process.
    levelconv::MapLumps lumps = levelconv::LoadMapLumps(wad, path, map);
    levelconv::MapConversion conversion(lumps, true);
    conversion.BuildLists();
    level::LevLevel expected;
    expected.sectors.resize(static_cast<size_t>(conversion.SectorCount()));
    for (int s = 0; s < conversion.SectorCount(); ++s)
      conversion.AssembleSector(s, expected.sectors[static_cast<size_t>(s)]);
    expected.textures = levelconv::LevTextures(conversion.Textures());
    const level::LevLevel lev = level::ReadLevel(entries["SECBASE.LEV"]->bytes);
    EXPECT_EQ(lev.header.levelName, "SECBASE");
    EXPECT_EQ(lev.header.palette, "SECBASE.PAL");
    ASSERT_EQ(lev.sectors.size(), expected.sectors.size() + 1);

    // Geometry, and each surface's texture.
    constexpr uint32_t kTypeFlags = 2048 | 4096 | 524288;
    std::set<std::string> bmFiles;
    auto surface = [&](int gorvexIndex, int index, bool flat) {
      if (gorvexIndex == 0 && index == 0) return;  // no texture ("-") in both, or the first
      ASSERT_LT(index, static_cast<int>(lev.textures.size()));
      const std::string& file = lev.textures[static_cast<size_t>(index)].name;
      bmFiles.insert(file);
      std::string name = expected.textures[static_cast<size_t>(gorvexIndex)].name;
      Surface(map, name.substr(0, name.size() - 3), flat, file, entries);
    };
    for (size_t s = 0; s < expected.sectors.size(); ++s) {
      SCOPED_TRACE("sector " + std::to_string(s));
      const level::LevSector &a = lev.sectors[s], &b = expected.sectors[s];
      EXPECT_EQ(a.ambient, b.ambient);
      EXPECT_EQ(Text(a.floorAltitude), Text(b.floorAltitude));
      // A ceiling below the floor is shut at the floor.
      EXPECT_EQ(Text(a.ceilingAltitude), Text(std::min(b.ceilingAltitude, b.floorAltitude)));
      EXPECT_EQ(a.flags & ~kTypeFlags, b.flags);
      ASSERT_EQ(a.vertices.size(), b.vertices.size());
      for (size_t v = 0; v < a.vertices.size(); ++v) {
        EXPECT_EQ(Text(a.vertices[v].x), Text(b.vertices[v].x));
        EXPECT_EQ(Text(a.vertices[v].z), Text(b.vertices[v].z));
      }
      ASSERT_EQ(a.walls.size(), b.walls.size());
      for (size_t w = 0; w < a.walls.size(); ++w) {
        const level::LevWall &x = a.walls[w], &y = b.walls[w];
        EXPECT_TRUE(x.left == y.left && x.right == y.right && x.adjoin == y.adjoin &&
                    x.mirror == y.mirror && x.walk == y.walk && x.firstFlags == y.firstFlags &&
                    x.thirdFlags == y.thirdFlags &&
                    Text(x.middleOffsets.x) == Text(y.middleOffsets.x) &&
                    Text(x.middleOffsets.y) == Text(y.middleOffsets.y))
            << "wall " << w;
        surface(y.middle, x.middle, false);
        surface(y.top, x.top, false);
        surface(y.bottom, x.bottom, false);
      }
      surface(b.floorTexture, a.floorTexture, true);
      surface(b.ceilingTexture, a.ceilingTexture, true);
    }
    size_t bmEntries = 0;
    for (const ArchiveEntry& e : archive)
      bmEntries += e.name.size() > 3 && e.name.substr(e.name.size() - 3) == ".BM";
    EXPECT_EQ(bmEntries, lev.textures.size()) << "BM files that the level does not name";

    // The player inside its sector, on its floor.
    const level::ObjectFile objects = level::ReadObjectFile(entries["SECBASE.O"]->bytes);
    EXPECT_TRUE(objects.faults.Empty());
    ASSERT_GE(objects.objects.size(), 2u);
    const level::LevelObject& player = objects.objects[0];
    EXPECT_EQ(player.className, "SPIRIT");
    bool inside = false;
    for (size_t s = 0; s < expected.sectors.size() && !inside; ++s)
      if (level::SectorContains(lev.sectors[s], player.x, player.z)) {
        inside = true;
        EXPECT_EQ(player.y, lev.sectors[s].floorAltitude);
        EXPECT_GT(lev.sectors[s].floorAltitude, lev.sectors[s].ceilingAltitude);
      }
    EXPECT_TRUE(inside) << "the player stands in no sector";

    // Every item addresses a sector of one name; every exit line completes goal 0.
    std::map<std::string, const level::LevSector*> named;
    for (const level::LevSector& s : lev.sectors)
      if (!s.name.empty()) {
        EXPECT_TRUE(named.emplace(s.name, &s).second) << s.name;
      }
    const level::InfFile inf = level::ReadInfFile(entries["SECBASE.INF"]->bytes);
    EXPECT_TRUE(inf.faults.Empty());
    int exits = 0;
    for (const level::InfItem& item : inf.items) {
      ASSERT_TRUE(named.count(item.name)) << item.name;
      if (item.num >= 0) {
        EXPECT_LT(item.num, static_cast<int>(named[item.name]->walls.size()));
      }
      for (const level::InfClass& c : item.classes) {
        for (const level::InfClient& client : c.clients)
          EXPECT_TRUE(named.count(client.target.sector));
        for (const level::InfMessage& m : c.messages) {
          EXPECT_TRUE(named.count(m.target.sector)) << m.target.sector;
          exits += m.target.sector == "complete" && m.goal == 0;
        }
      }
    }
    EXPECT_EQ(exits, ExitLines(raw, map));
    const level::InfItem& complete = inf.items.back();
    EXPECT_EQ(complete.name, "complete");
    EXPECT_EQ(complete.classes.at(0).stops.back().action, level::InfStopAction::kComplete);
    const level::GoalFile goals = level::ReadGoalFile(entries["SECBASE.GOL"]->bytes);
    ASSERT_EQ(goals.goals.size(), 1u);
    EXPECT_EQ(goals.goals[0].trigger, 0);
    EXPECT_EQ(err.find("warning") != std::string::npos, exits == 0) << err;

    // The level checks find nothing the game would not survive.
    level::SourceChain chain;
    chain.Add(std::make_unique<level::GobSource>(dir / "MISSION.GOB"));
    level::Findings findings;
    EXPECT_EQ(level::CheckArchiveLevels(chain, findings), 1u);
    EXPECT_EQ(findings.Errors(), 0u);
    for (const level::Finding& f : findings.Sorted())
      if (f.severity == level::Severity::kError) ADD_FAILURE() << level::FindingLine(f);
  }
};

void CheckWad(const std::string& wadName) {
  const std::string path = "/usr/share/games/doom/" + wadName;
  WadCheck check(path);
  for (const auto& c : testing_support::AllFreedoomMaps())
    if (c.wad == wadName && !c.keepTextures) check.Map(path, c.map);
}

TEST(FreedoomMissions, EveryMapOfFreedoom1) {
  CheckWad("freedoom1.wad");
}
TEST(FreedoomMissions, EveryMapOfFreedoom2) {
  CheckWad("freedoom2.wad");
}

}  // namespace
