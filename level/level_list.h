// The list of the levels the game offers, JEDI.LVL: a count, then one line a level.
//
//   LEVELS 2
//   Mission One,  SECBASE,  L:\LEVELS\SECBASE\   title, name, path
//   Mission Two,  MYLEVEL,  L:\LEVELS\MYLEVEL\   (what follows the path is not in the file)
//
// A level line is its title, the level's file name (NAME of NAME.LEV) and a path the game
// does not use, separated by commas, each without the blanks around it. A title may hold
// commas: the last two commas separate the name and the path. The file has no comments
// and no magic line; its first line must be LEVELS. Faults (see level_text.h) are
// collected in `faults` and reading goes on; a first line other than LEVELS ends it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "level/level_text.h"

namespace level {

struct LevelListEntry {
  std::string title;
  std::string name;
  std::string path;
  int line = 0;
};

struct LevelList {
  int countLine = 0;  // of LEVELS
  std::vector<LevelListEntry> levels;
  TextFaults faults;
};

// The path written for a level: "L:\LEVELS\NAME\".
std::string UnusedLevelPath(std::string_view name);

LevelList ReadLevelList(std::string_view text);

// The list in the layout above, CR LF line ends, LEVELS the number of levels. Throws
// std::invalid_argument for an empty name, a name or path with a comma, or text with a
// line end or blanks around it.
std::string WriteLevelList(const LevelList& list);

}  // namespace level
