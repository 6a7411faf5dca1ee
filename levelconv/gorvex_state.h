// All of gorvex's state, in one record so that tests can build it and look at it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "levelconv/console_out.h"
#include "levelconv/map_lumps.h"
#include "wad/wad_directory.h"

namespace levelconv {

struct Gorvex {
  // Settings from the command line.
  bool KeepTextures = false;
  std::string WadName = "doom2.wad";
  std::string MapName = "MAP01";

  std::optional<wad::WadDirectory> wad;
  MapLumps lumps;

  ConsoleOut console;
};

}  // namespace levelconv
