// The front of gorvex: the command line, the WAD file and the four map lumps.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "levelconv/gorvex_state.h"
#include "wad/map_records.h"

namespace levelconv {

extern const char* const kUsageText;

// The texture switch: an argument that is exactly "/t", "-t", "/T" or "-T". It may
// stand anywhere; no other argument is looked at for it.
bool IsTextureSwitch(std::string_view arg);
// Appends ".wad" unless one of the name's last four characters is a ".".
std::string CompleteWadName(const std::string& name);

// Reads the program's arguments (without the program name) into the settings: the
// switch, then one name (the map) or two (the WAD file and the map), each used as
// given, blanks included. Stops with the usage text for no name or more than two.
void ReadCommandLine(Gorvex& g, const std::vector<std::string>& args);
// Opens WadName, checks its identification and reads its directory; then MapName is
// upper-cased.
void OpenWad(Gorvex& g);
// The map's four lumps, in the order SIDEDEFS, SECTORS, VERTEXES, LINEDEFS: each
// looked up from the map marker on, which is looked up anew from the directory's start.
void LoadMapLumps(Gorvex& g);
void LoadMapLump(Gorvex& g, wad::LumpWindow& window, const wad::LumpKind& kind);

wad::MapVertex VertexAt(Gorvex& g, int index);
wad::MapLinedef LinedefAt(Gorvex& g, int index);
wad::MapSidedef SidedefAt(Gorvex& g, int index);
wad::MapSector SectorAt(Gorvex& g, int index);

}  // namespace levelconv
