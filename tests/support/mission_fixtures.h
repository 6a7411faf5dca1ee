// A small map and its WAD for the mission tests, and the mission made of them in the
// test process.
//
//   y 256  v1 ---- L1 ---- v2 ---- L4 ---- v4
//          |               |               |
//          L0  sector 0    L2  sector 1    L5     sector 1: tag 1, floor 32,
//          |   (player)    |   (tag 1)     |      ceiling 96; sector 0: floor 0,
//   y 0    v0 ---- L3 ---- v3 ---- L6 ---- v5     ceiling 128
//          x 0             x 256           x 384
//
// Every line's right side faces the room it bounds; L2 has sector 0 on its right and
// sector 1 on its left. Sector 0's walls are L0, L1, L2, L3 in that order, so the wall of
// L0 is wall 0 of sector 0. The player 1 start stands at (128, 128), facing east.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/samples/wad_writer.h"
#include "wadlevel/mission.h"

namespace testing_support {

inline constexpr int kWestLine = 0, kSharedLine = 2;

samples::WadMap MissionMap();

// The WAD of the map with the textures and flats that its names use: STARTAN3, FLOOR4_8,
// CEIL3_5 (and SKY1 for F_SKY1), drawn from the one patch P1. A lump named in replaced
// gets the bytes given there instead of its own.
std::vector<uint8_t> MissionWad(const samples::WadMap& map,
                                const std::map<std::string, std::vector<uint8_t>>& replaced = {});

// A level palette of 768 bytes whose entries are all different.
std::vector<uint8_t> MissionPalette();

// The mission of the map with the settings given (the WAD and palette filled in).
wadlevel::Mission BuildFixtureMission(const samples::WadMap& map,
                                      wadlevel::MissionRequest request = {});

// A file of the mission by name, as text; fails the test when there is none.
std::string MissionText(const wadlevel::Mission& mission, const std::string& name);

// The entries of an archive written by wadlevel, in directory order, read with the GOB
// reader; fails the test unless the archive has the game's own layout.
struct ArchiveEntry {
  std::string name;
  std::string bytes;
};
std::vector<ArchiveEntry> ReadMissionArchive(const std::string& path);

}  // namespace testing_support
