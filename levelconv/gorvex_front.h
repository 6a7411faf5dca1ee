// The front of gorvex: the command line, the WAD file and the four map lumps.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "levelconv/gorvex_state.h"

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
// The map's four lumps (see LoadMapLumps in map_lumps.h); stops with its message.
void LoadMapLumps(Gorvex& g);

}  // namespace levelconv
