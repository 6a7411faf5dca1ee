// The front of gorvex: the command line, the WAD file and the four map lumps.
#pragma once

#include <string>
#include <vector>

#include "levelconv/gorvex_state.h"
#include "levelconv/map_records.h"

namespace levelconv {

extern const char* const kUsageText;

// The texture switch: the first "/" of the command tail (without one, the first "-")
// followed by "T" or "t" at the end of a word. Those two characters are deleted from
// tail; true when found. No other position is looked at.
bool TakeTextureSwitch(std::string& tail);
std::vector<std::string> SplitArguments(const std::string& tail);
// Appends ".wad" unless one of the name's last four characters is a ".".
std::string CompleteWadName(const std::string& name);

// Reads the raw command tail into the settings; stops with the usage text when it holds
// no argument or more than two.
void ReadCommandLine(Gorvex& g, std::string tail);
// Opens WadName and checks its identification; then MapName is upper-cased.
void OpenWad(Gorvex& g);
// The map's four lumps, in the order SIDEDEFS, SECTORS, VERTEXES, LINEDEFS: each
// looked up from the map marker on, which is looked up anew from the directory's start.
void LoadMapLumps(Gorvex& g);
void LoadMapLump(Gorvex& g, LumpWindow& window, const LumpKind& kind);

MapVertex VertexAt(Gorvex& g, int index);
MapLinedef LinedefAt(Gorvex& g, int index);
MapSidedef SidedefAt(Gorvex& g, int index);
MapSector SectorAt(Gorvex& g, int index);

}  // namespace levelconv
