#include "wadlevel/mission.h"

#include "level/gol_file.h"
#include "level/inf_file.h"
#include "level/lev_writer.h"
#include "level/level_list.h"
#include "level/o_file.h"
#include "levelconv/map_lumps.h"
#include "wadlevel/map_data.h"
#include "wadlevel/mission_geometry.h"
#include "wadlevel/mission_objects.h"
#include "wadlevel/mission_scripts.h"

namespace wadlevel {
namespace {

std::vector<uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

std::string LevText(const MissionGeometry& geometry) {
  level::StringSink sink;
  level::LevWriter writer(sink);
  writer.Begin(geometry.header, geometry.textures, static_cast<int>(geometry.sectors.size()));
  for (const level::LevSector& sector : geometry.sectors) writer.Sector(sector);
  writer.End();
  return sink.Text();
}

TextureRequest TexturesOf(const MissionRequest& request, const MapData& map) {
  TextureRequest t;
  t.wads.push_back(request.wad);
  t.wads.insert(t.wads.end(), request.textureWads.begin(), request.textureWads.end());
  t.palette = request.palette;
  t.firstColour = request.firstColour;
  t.mapName = request.mapName;
  for (const wad::MapSidedef& side : map.sidedefs)
    for (const wad::NameField* name : {&side.upper, &side.middle, &side.lower})
      t.walls.emplace_back(name->Text());
  for (const wad::MapSector& sector : map.sectors)
    for (const wad::NameField* name : {&sector.floorTexture, &sector.ceilingTexture})
      t.flats.emplace_back(name->Text());
  return t;
}

}  // namespace

Mission BuildMission(const MissionRequest& request) {
  const std::string& wadName = request.wad->Name();
  levelconv::MapLumps lumps = levelconv::LoadMapLumps(*request.wad, wadName, request.mapName);
  wad::LumpWindow thingsLump =
      levelconv::LoadMapLump(*request.wad, wadName, request.mapName, wad::kThings);
  const MapData map = ReadMapData(lumps, thingsLump);
  Mission mission;

  MissionGeometry geometry = ConvertGeometry(lumps);
  TextureResult textures = ConvertTextures(TexturesOf(request, map));
  geometry.header = MissionHeader(request.levelName, textures.parallax);
  NameTextures(geometry, map, textures);
  AddSectorTypeFlags(geometry, map, mission.tally);
  ShutInvertedSectors(geometry, mission.tally);
  AddCompleteSector(geometry);

  const level::ObjectFile objects = ConvertThings(map, geometry, request.things, request.levelName,
                                                  request.mapName, mission.tally);
  const MissionScripts scripts = ConvertSpecials(map, geometry, request.levelName, mission.tally);

  level::GoalFile goals;
  goals.goals.push_back(level::Goal{});  // GOAL: 0 TRIG: 0
  level::LevelList list;
  list.levels.push_back(
      {request.mapName, request.levelName, level::UnusedLevelPath(request.levelName), 0});

  const std::string& name = request.levelName;
  mission.files.push_back({name + ".LEV", Bytes(LevText(geometry))});
  mission.files.push_back({name + ".O", Bytes(level::WriteObjectFile(objects))});
  mission.files.push_back({name + ".INF", Bytes(level::WriteInfFile(scripts.file))});
  mission.files.push_back({name + ".GOL", Bytes(level::WriteGoalFile(goals))});
  mission.files.push_back({"JEDI.LVL", Bytes(level::WriteLevelList(list))});
  for (BmFileBytes& bm : textures.files) mission.files.push_back({bm.name, std::move(bm.bytes)});

  mission.sectors = static_cast<int>(geometry.sectors.size());
  mission.convertedSectors = geometry.converted;
  for (const level::LevSector& s : geometry.sectors)
    mission.walls += static_cast<int>(s.walls.size());
  mission.objectsByLogic = ObjectsByLogic(objects);
  mission.infItems = static_cast<int>(scripts.file.items.size());
  mission.infClasses = scripts.classes;
  mission.textures = textures.counts;
  mission.bmFiles = static_cast<int>(textures.files.size());
  mission.hasExit = scripts.hasExit;
  for (const std::string& w : textures.warnings) mission.warnings.push_back(w);
  if (textures.counts.missing > 0)
    mission.tally.Count(Outcome::kMissing, "texture or flat found in no WAD",
                        textures.counts.missing);
  if (textures.counts.missingPatches > 0)
    mission.tally.Count(Outcome::kMissing, "patch found in no WAD", textures.counts.missingPatches);
  if (!scripts.hasExit)
    mission.warnings.push_back(request.mapName +
                               " has no exit line: the level loads but cannot be finished");
  return mission;
}

}  // namespace wadlevel
