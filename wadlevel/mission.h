// A DOOM map made a whole DF mission: the level's files (NAME.LEV, NAME.O, NAME.INF,
// NAME.GOL, JEDI.LVL) and the BM textures they name, in the order of the archive, with
// what the run reports about them. Nothing is written here; wadlevel_run.h puts the
// files in the archive.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host/video/indexed_image.h"
#include "wad/wad_directory.h"
#include "wadlevel/mission_tally.h"
#include "wadlevel/texture_convert.h"
#include "wadlevel/thing_table.h"

namespace wadlevel {

struct MissionRequest {
  const wad::WadDirectory* wad = nullptr;             // the map's
  std::vector<const wad::WadDirectory*> textureWads;  // further WADs for the textures
  std::string mapName;                                // upper-cased
  std::string levelName;                              // NAME, at most 8 characters
  std::vector<host::Colour> palette;                  // the replaced level's
  int firstColour = kLevelColoursFirst;
  ThingTable things = ThingTable::Defaults();
};

struct MissionFile {
  std::string name;  // "SECBASE.LEV"
  std::vector<uint8_t> bytes;
};

struct Mission {
  std::vector<MissionFile> files;  // in the archive's order
  int sectors = 0, convertedSectors = 0, walls = 0;
  std::map<std::string, int> objectsByLogic;
  int infItems = 0;
  std::map<std::string, int> infClasses;
  TextureCounts textures;
  int bmFiles = 0;
  bool hasExit = false;
  std::vector<std::string> warnings;  // for standard error, each once
  MissionTally tally;
};

// Throws levelconv::MapError for a map that is not in the WAD or a lump outside it,
// wad::RecordError for a damaged map, MissionError for a map without a usable player
// start, and what ConvertTextures throws for its pictures.
Mission BuildMission(const MissionRequest& request);

}  // namespace wadlevel
