#include "support/mission_fixtures.h"

#include <gtest/gtest.h>

#include "gob/gob_reader.h"
#include "host/core/dos_files.h"
#include "support/run_program.h"
#include "tools/samples/wad_pictures.h"
#include "wad/wad_directory.h"
#include "wadlevel/level_palette.h"

namespace testing_support {

samples::WadMap MissionMap() {
  samples::WadMap m;
  for (auto [x, y] : {std::pair{0, 0}, {0, 256}, {256, 256}, {256, 0}, {384, 256}, {384, 0}})
    m.AddVertex(static_cast<int16_t>(x), static_cast<int16_t>(y));
  m.AddSector();
  samples::WadSector tagged = samples::DefaultSector();
  tagged.floorHeight = 32;
  tagged.ceilingHeight = 96;
  tagged.tag = 1;
  m.AddSector(tagged);
  m.AddLine(0, 1, 0);
  m.AddLine(1, 2, 0);
  m.AddLine(2, 3, 0, 1, 4, "-");
  m.AddLine(3, 0, 0);
  m.AddLine(2, 4, 1);
  m.AddLine(4, 5, 1);
  m.AddLine(5, 3, 1);
  m.things.push_back({128, 128, 0, 1, 7});
  return m;
}

std::vector<uint8_t> MissionWad(const samples::WadMap& map,
                                const std::map<std::string, std::vector<uint8_t>>& replaced) {
  std::vector<host::Colour> doom(256);
  for (int i = 0; i < 256; ++i)
    doom[static_cast<size_t>(i)] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                                    static_cast<uint8_t>(i * 3)};
  samples::WadWriter w("IWAD");
  auto lump = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
    auto it = replaced.find(name);
    w.AddLump(name, it == replaced.end() ? bytes : it->second);
  };
  lump("PLAYPAL", samples::PlaypalLump(doom));
  lump("PNAMES", samples::PnamesLump({"P1"}));
  lump("TEXTURE1",
       samples::TextureLump({{"STARTAN3", 4, 4, {{0, 0, 0}}}, {"SKY1", 4, 4, {{0, 0, 0}}}}));
  w.AddMap(map);
  lump("P1", samples::PatchLump(
                 4, 4, std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
  w.AddLump("F_START", {});
  lump("FLOOR4_8", samples::FlatLump(1));
  lump("CEIL3_5", samples::FlatLump(2));
  w.AddLump("F_SKY1", samples::FlatLump(3));
  w.AddLump("F_END", {});
  return w.Bytes();
}

std::vector<uint8_t> MissionPalette() {
  std::vector<uint8_t> levels(768);
  for (int j = 0; j < 256; ++j) {
    levels[static_cast<size_t>(3 * j)] = static_cast<uint8_t>(j % 64);
    levels[static_cast<size_t>(3 * j + 1)] = static_cast<uint8_t>(j / 64 * 20);
    levels[static_cast<size_t>(3 * j + 2)] = static_cast<uint8_t>((j * 7) % 64);
  }
  return levels;
}

wadlevel::Mission BuildFixtureMission(const samples::WadMap& map,
                                      wadlevel::MissionRequest request) {
  ScratchDir dir;
  WriteBytes(dir / "map.wad", MissionWad(map));
  const wad::WadDirectory wad = wad::WadDirectory::Open(dir / "map.wad");
  request.wad = &wad;
  if (request.mapName.empty()) request.mapName = map.name;
  if (request.levelName.empty()) request.levelName = "SECBASE";
  const std::vector<uint8_t> palette = MissionPalette();
  request.palette = wadlevel::ReadLevelPalette(palette, "FIXTURE.PAL");
  return wadlevel::BuildMission(request);
}

std::string MissionText(const wadlevel::Mission& mission, const std::string& name) {
  for (const wadlevel::MissionFile& f : mission.files)
    if (f.name == name) return std::string(f.bytes.begin(), f.bytes.end());
  ADD_FAILURE() << "no " << name << " in the mission";
  return {};
}

std::vector<ArchiveEntry> ReadMissionArchive(const std::string& path) {
  host::InFile file;
  EXPECT_TRUE(file.Open(path)) << path;
  std::string why;
  const std::optional<gob::GobArchive> archive = gob::ReadGobArchive(file, &why);
  if (!archive) {
    ADD_FAILURE() << path << ": " << why;
    return {};
  }
  EXPECT_TRUE(gob::HasGameLayout(*archive)) << path;
  const std::vector<uint8_t> bytes = ReadBytes(path);
  std::vector<ArchiveEntry> entries;
  for (const gob::GobEntry& e : archive->entries)
    entries.push_back(
        {e.name, std::string(bytes.begin() + e.start, bytes.begin() + e.start + e.size)});
  return entries;
}

}  // namespace testing_support
